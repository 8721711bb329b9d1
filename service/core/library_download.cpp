/*
 * Runs the download conversation as a small state machine. stage_ picks the prompt Resume shows
 * and how Line reads the answer, and each Line that does not leave or hand over ends by showing
 * the new stage's prompt. Find loads a file into file_. Offer counts the download, then either
 * waits to list a text file raw or pushes the protocol question. DescriptionBlock formats a file's
 * details for this and other callers.
 */
#include "core/library_download.h"

#include "core/call.h"
#include "core/download_offer.h"
#include "core/library_store.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

class LibraryDownload : public Dialogue {
 public:
  explicit LibraryDownload(std::string guildHousePage)
      : guildHousePage_(std::move(guildHousePage)) {}

  void Resume(Call& call) override {
    switch (stage_) {
      case Stage::kAsk:
        call.Say("Enter the file's number or name?");
        break;
      case Stage::kTry:
        call.Say("Try another file (Y/N)?");
        break;
      case Stage::kOffer:
        call.Say("Press D to download, Enter to go on?");
        break;
      case Stage::kTextReady:
        call.Say("Press Enter to begin the listing?");
        break;
      case Stage::kAnother:
        call.Say("Download another file (Y/N)?");
        break;
    }
  }

  void Line(Call& call, const std::string& line) override {
    std::string answer = Upper(Trim(line));
    switch (stage_) {
      case Stage::kAsk:
        // Enter alone at the file question ends the dialogue.
        if (answer.empty()) return call.Finish(this);
        Find(call, answer);
        break;
      case Stage::kTry:
      case Stage::kAnother:
        if (answer == "N") return call.Finish(this);
        // Any answer other than Y or N just asks the question again.
        if (answer == "Y") stage_ = Stage::kAsk;
        break;
      case Stage::kOffer:
        // Offer shows its own prompt or pushes another dialogue, so the Resume below must be
        // skipped.
        if (answer == "D") return Offer(call);
        if (answer.empty()) stage_ = Stage::kAnother;
        break;
      case Stage::kTextReady:
        // Whatever is typed at this prompt, the text goes out raw and the dialogue moves on.
        call.SendRaw(file_.content);
        stage_ = Stage::kAnother;
        break;
    }
    Resume(call);
  }

 private:
  enum class Stage { kAsk, kTry, kOffer, kTextReady, kAnother };

  void Find(Call& call, const std::string& id) {
    // Cleared first, so a failed lookup leaves none of the previous file's fields behind.
    file_ = LibraryFile{};
    if (!FindLibraryFile(call.db(), guildHousePage_, id, file_)) {
      // Only the first 14 characters of what was typed are echoed.
      call.Say("There is no file " + id.substr(0, 14) + " in this library.\n");
      stage_ = Stage::kTry;
      return;
    }
    call.Say(DescriptionBlock(file_));
    // A text file is announced before the offer: it is listed as text after "D".
    if (file_.listed.type == 'T') call.Say("7 Bit Text.\n");
    stage_ = Stage::kOffer;
  }

  void Offer(Call& call) {
    // The counter goes up on D, before any transfer, so quitting the protocol question or aborting
    // still counts as a download.
    call.db()
        .Prepare(
            "UPDATE library_listing SET downloads = downloads + 1 WHERE page = ? AND number = ?")
        .Bind(1, guildHousePage_)
        .Bind(2, file_.listed.number)
        .Run();
    if (file_.listed.type == 'T') {
      stage_ = Stage::kTextReady;
      Resume(call);
      return;
    }
    // Set before the push, so that when the protocol question and the transfer finish, Resume asks
    // about another file.
    stage_ = Stage::kAnother;
    call.Push(MakeProtocolQuestion(file_.content));
  }

  std::string guildHousePage_;
  Stage stage_ = Stage::kAsk;
  LibraryFile file_;
};

}  // namespace

std::string DescriptionBlock(const LibraryFile& file) {
  const ListedFile& listed = file.listed;
  std::string block =
      " " + std::string(33, '*') + "\n" + "Number: " + std::to_string(listed.number) +
      " Name: " + listed.name + "\n" + "Library: " + std::to_string(listed.library) +
      "  Uploader: " + listed.uploader + "  Date: " + listed.uploaded +
      "  Bytes: " + std::to_string(listed.size) + "\n" + "Desc: " + listed.description + "\n";
  // Keywords and the long text appear only when present.
  if (!file.keywords.empty()) block += "Keywords: " + file.keywords + "\n";
  if (!file.longText.empty()) block += "\n" + file.longText;
  return block + "\n";
}

std::unique_ptr<Dialogue> MakeLibraryDownload(std::string guildHousePage) {
  return std::make_unique<LibraryDownload>(std::move(guildHousePage));
}

}  // namespace quillon::orviad

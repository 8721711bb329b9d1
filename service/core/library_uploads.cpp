/*
 * Serves the upload pages. Open maps page n to the GuildHouse at n − 2 and lists that GuildHouse's
 * libraries. Choosing one pushes an UploadArea dialogue, whose `stage_` moves from the file's name
 * through its descriptions, keywords and protocol, then an XMODEM receive and a final Y/N. A
 * refused name, a failed transfer, or a Y or N ends the dialogue. Store writes the
 * `library_files`, `library_listing` and `library_notes` rows inside one transaction.
 */
#include "core/library_uploads.h"

#include <vector>

#include "core/call.h"
#include "core/database.h"
#include "core/library_store.h"
#include "core/text.h"
#include "core/transfer_pages.h"
#include "core/xmodem.h"

namespace quillon::orviad {
namespace {

// The largest file the XMODEM receive accepts, 8 MiB.
constexpr std::size_t kMaxUpload = 8 * 1024 * 1024;
constexpr std::size_t kLongDescriptionLines = 10;

// Compares against `UPPER(name)`, so the name must already be uppercase for the test to ignore
// case.
bool NameTaken(Database& db, const std::string& page, const std::string& name) {
  Statement query = db.Prepare("SELECT 1 FROM library_listing WHERE page = ? AND UPPER(name) = ?");
  query.Bind(1, page).Bind(2, name);
  return query.Step();
}

// One library open for uploads, from its prompt to the last question of an upload.
class UploadArea : public Dialogue {
 public:
  UploadArea(std::string page, int library) : page_(std::move(page)), library_(library) {}

  void Resume(Call& call) override {
    // `kRefused` and `kAfterTransfer` share a prompt but handle the answer differently in Line.
    switch (stage_) {
      case Stage::kArea:
        call.Say("Library " + std::to_string(library_) + " uploads: 5 to upload, Q to quit?");
        break;
      case Stage::kName:
        call.Say("File name?");
        break;
      case Stage::kRefused:
      case Stage::kAfterTransfer:
        call.Say("Press Enter to go on?");
        break;
      case Stage::kShort:
        call.Say("Short description?");
        break;
      case Stage::kLong:
        call.Say(">");
        break;
      case Stage::kKeywords:
        call.Say("Keywords?");
        break;
      case Stage::kProtocol:
        call.Say("Protocol (3 XMODEM CRC)?");
        break;
      case Stage::kAdd:
        call.Say("Add " + file_.name + " to library " + std::to_string(library_) + " (Y/N)?");
        break;
    }
  }

  void Line(Call& call, const std::string& line) override {
    std::string text = Trim(line);
    switch (stage_) {
      case Stage::kArea:
        // "Q" in any case leaves, "5" starts an upload, and anything else only repeats the area
        // prompt.
        if (Upper(text) == "Q") return call.Finish(this);
        if (text == "5") Begin();
        break;
      case Stage::kName:
        TakeName(call, text);
        break;
      case Stage::kRefused:
        // Any line here ends the whole dialogue, so a refused name goes back to the page prompt
        // instead of asking again.
        return call.Finish(this);
      case Stage::kShort:
        file_.description = text.substr(0, 60);
        stage_ = Stage::kLong;
        call.Say("Long description, up to 10 lines; *S ends it.\n");
        break;
      case Stage::kLong:
        if (Upper(text) == "*S") {
          stage_ = Stage::kKeywords;
        } else {
          // The untrimmed line is stored. "*S" is matched after trimming and in any case. The
          // tenth stored line moves on by itself, so at most 10 lines are kept.
          longText_ += line + "\n";
          if (++longLines_ == kLongDescriptionLines) stage_ = Stage::kKeywords;
        }
        break;
      case Stage::kKeywords:
        // Uppercased first, then cut to 80 characters.
        keywords_ = Upper(text).substr(0, 80);
        stage_ = Stage::kProtocol;
        break;
      case Stage::kProtocol:
        // Only "3" starts the transfer. Any other answer asks for the protocol again.
        if (text != "3") break;
        // Returns without Resume. Receive has already set the next stage and pushed the transfer
        // dialogue.
        Receive(call);
        return;
      case Stage::kAfterTransfer:
        // A failed or aborted transfer ends the dialogue without adding anything.
        if (!received_) return call.Finish(this);
        stage_ = Stage::kAdd;
        break;
      case Stage::kAdd:
        if (Upper(text) == "Y") Store(call);
        if (Upper(text) == "N") call.Say("Upload of " + file_.name + " dropped.\n");
        // Only Y or N ends the dialogue. Any other answer asks the question again.
        if (Upper(text) == "Y" || Upper(text) == "N") return call.Finish(this);
        break;
    }
    Resume(call);
  }

 private:
  enum class Stage {
    kArea,
    kName,
    kRefused,
    kShort,
    kLong,
    kKeywords,
    kProtocol,
    kAfterTransfer,
    kAdd
  };

  // Clears everything one upload collects, including `received_` and the received bytes.
  void Begin() {
    stage_ = Stage::kName;
    file_ = ListedFile{};
    longText_.clear();
    keywords_.clear();
    content_.clear();
    longLines_ = 0;
    received_ = false;
  }

  void TakeName(Call& call, const std::string& text) {
    std::string name = ServiceFileName(text);
    // ServiceFileName returns empty for a name it cannot take.
    if (name.empty()) {
      call.Say("cannot take that name: up to 12 letters, digits, dots or dashes.\n");
      stage_ = Stage::kRefused;
    } else if (NameTaken(call.db(), page_, name)) {
      call.Say("cannot take " + name + ": a file of that name is in the library.\n");
      stage_ = Stage::kRefused;
    } else {
      file_.name = name;
      stage_ = Stage::kShort;
    }
  }

  void Receive(Call& call) {
    stage_ = Stage::kAfterTransfer;
    call.Say("READY FOR INPUT\nREADY FOR INPUT\n");
    call.Push(std::make_unique<XmodemReceive>(
        kMaxUpload, [this](Call& c, bool ok, const std::string& data) {
          received_ = ok;
          content_ = data;
          c.Say(ok ? "\nTransfer complete.\n" : "\nTransfer aborted.\n");
        }));
  }

  void Store(Call& call) {
    // Without a dot, `rfind` gives npos and npos + 1 wraps to 0, so the whole name is compared:
    // "README" is 'B' and "NOTES.TXT" is 'T'. The comparison is case-sensitive.
    std::string extension = file_.name.substr(file_.name.rfind('.') + 1);
    file_.type = extension == "TXT" || extension == "DOC" ? 'T' : 'B';
    file_.library = library_;
    file_.uploader = call.user();
    file_.uploaded = call.options().today;
    file_.size = static_cast<std::int64_t>(content_.size());
    // The number is taken before BEGIN.
    file_.number = NextFileNumber(call.db(), page_);
    Database& db = call.db();
    // The `&&` chain stops at the first failure. LastInsertId is read only after the
    // `library_files` insert has run, so the listing row links to that content row.
    bool stored =
        db.Exec("BEGIN") &&
        db.Prepare(
              "INSERT INTO library_files(page, name, uploader, uploaded, is_text, description, "
              "keywords, content) VALUES(?,?,?,?,?,?,?,?)")
            .Bind(1, page_)
            .Bind(2, file_.name)
            .Bind(3, file_.uploader)
            .Bind(4, file_.uploaded)
            .Bind(5, std::int64_t{file_.type == 'T'})
            .Bind(6, file_.description)
            .Bind(7, keywords_)
            .BindBlob(8, content_)
            .Run() &&
        StoreListedFile(db, page_, file_, db.LastInsertId()) &&
        db.Prepare("INSERT INTO library_notes(page, number, keywords, text) VALUES(?,?,?,?)")
            .Bind(1, page_)
            .Bind(2, file_.number)
            .Bind(3, keywords_)
            .Bind(4, longText_)
            .Run();
    // Any failed step rolls back, so no partial set of rows stays behind.
    db.Exec(stored ? "COMMIT" : "ROLLBACK");
    call.Say(stored ? file_.name + " added to library " + std::to_string(library_) + " as file " +
                          std::to_string(file_.number) + ".\n"
                    : file_.name + " could not be stored.\n");
  }

  std::string page_;
  int library_;
  Stage stage_ = Stage::kArea;
  ListedFile file_;
  std::string longText_;
  std::string keywords_;
  std::string content_;
  std::size_t longLines_ = 0;
  bool received_ = false;
};

class UploadPage : public Page {
 public:
  UploadPage(std::string number, std::string guildHousePage, std::vector<LibraryShelf> shelves)
      : number_(std::move(number)),
        guildHousePage_(std::move(guildHousePage)),
        shelves_(std::move(shelves)) {}

  std::string Number() const override { return number_; }

  void Welcome(Call& call) override {
    call.Say("\nWelcome to the uploads of the Software Library\n");
    Help(call);
    call.Say("\n");
  }

  void Help(Call& call) override {
    for (const LibraryShelf& shelf : shelves_) {
      call.Say("  [" + std::to_string(shelf.number) + "] Upload into " + shelf.name + "\n");
    }
  }

  // The choice is matched against the loaded shelf numbers. A number with no shelf gives
  // kBadChoice.
  Reply Choose(Call& call, const std::string& choice) override {
    int number = static_cast<int>(std::stoul(choice));
    for (const LibraryShelf& shelf : shelves_) {
      if (shelf.number != number) continue;
      call.Push(std::make_unique<UploadArea>(guildHousePage_, number));
      return Reply::kDone;
    }
    return Reply::kBadChoice;
  }

  Reply Command(Call&, const std::string&) override { return Reply::kUnknown; }

 private:
  std::string number_;
  std::string guildHousePage_;
  std::vector<LibraryShelf> shelves_;
};

}  // namespace

std::unique_ptr<Page> LibraryUploads::Open(Call& call, const std::string& number) {
  // Accepts only numbers of up to six digits and at least 2. The GuildHouse page is `number − 2`,
  // so "12" maps to "10". With no libraries there, no page is opened.
  if (!IsNumber(number) || number.size() > 6 || std::stol(number) < 2) return nullptr;
  std::string guildHousePage = std::to_string(std::stol(number) - 2);
  std::vector<LibraryShelf> shelves = LoadShelves(call.db(), guildHousePage);
  if (shelves.empty()) return nullptr;
  return std::make_unique<UploadPage>(number, guildHousePage, std::move(shelves));
}

}  // namespace quillon::orviad

/*
 * Serves page 88, a shared shelf of files kept in the transfer_files table. Each typed command is
 * split into a first word and an argument. DIR lists the table, DOW reads a file's content and
 * pushes the protocol question that sends it, and UPL pushes an XMODEM receiver whose callback
 * inserts the received bytes. ServiceFileName normalizes every name before it reaches the
 * database.
 */
#include "core/transfer_pages.h"

#include <cctype>

#include "core/call.h"
#include "core/database.h"
#include "core/download_offer.h"
#include "core/text.h"
#include "core/xmodem.h"

namespace quillon::orviad {
namespace {

constexpr std::size_t kMaxUpload = 8 * 1024 * 1024;

// Pads to the width with trailing blanks; longer text is kept whole, not cut.
std::string Pad(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

class TransferPage : public Page {
 public:
  std::string Number() const override { return "88"; }

  void Welcome(Call& call) override {
    call.Say(
        "\nWelcome to the Orvia File Transfer Area\n"
        "Practise your downloads and uploads here.  Files you upload stay for everyone.\n\n");
    Help(call);
    call.Say("\n");
  }

  void Help(Call& call) override {
    call.Say(
        "  DIR        list the files\n"
        "  DOW name   download a file\n"
        "  UPL name   upload a file\n");
  }

  // The page has no numbered choices, so every choice is rejected.
  Reply Choose(Call&, const std::string&) override { return Reply::kBadChoice; }

  Reply Command(Call& call, const std::string& line) override {
    std::string word = Upper(FirstWord(line));
    // The argument is what follows the first word, trimmed. For "dow welcome.txt" the word is
    // "DOW" and the argument is "welcome.txt".
    std::string argument = Trim(line.substr(std::min(line.size(), FirstWord(line).size())));
    if (word == "DIR") {
      List(call);
    } else if (word == "DOW") {
      Download(call, argument);
    } else if (word == "UPL") {
      Upload(call, argument);
    } else {
      return Reply::kUnknown;
    }
    return Reply::kDone;
  }

 private:
  static void List(Call& call) {
    Statement query = call.db().Prepare(
        "SELECT name, length(content), uploaded, uploader FROM transfer_files ORDER BY name");
    call.Say(Pad("Name", 12) + "    Bytes  Date    Uploaded by\n");
    while (query.Step()) {
      // length(content) is the byte count of the stored blob, right-aligned in nine columns; a
      // size of 4096 gets five leading blanks.
      std::string size = std::to_string(query.Int(1));
      call.Say(Pad(query.Text(0), 12) + std::string(size.size() < 9 ? 9 - size.size() : 0, ' ') +
               size + "  " + Pad(query.Text(2), 6) + "  " + query.Text(3) + "\n");
    }
  }

  static void Download(Call& call, const std::string& requested) {
    std::string name = ServiceFileName(requested);
    if (name.empty()) {
      call.Say("Give the name of a file, for example DOW WELCOME.TXT\n");
      return;
    }
    Statement query = call.db().Prepare("SELECT content FROM transfer_files WHERE name = ?");
    query.Bind(1, name);
    if (!query.Step()) {
      call.Say("There is no file " + name + " in this area.\n");
      return;
    }
    std::string content = query.Blob(0);
    call.Say("File: " + name + ", " + std::to_string(content.size()) + " bytes\n");
    // The content is moved into the pushed dialogue, which sends it once the caller has picked a
    // protocol.
    call.Push(MakeProtocolQuestion(std::move(content)));
  }

  static void Upload(Call& call, const std::string& requested) {
    std::string name = ServiceFileName(requested);
    if (name.empty()) {
      call.Say("Give a name of up to 12 letters, digits, dots or dashes, for example UPL MY.ZIP\n");
      return;
    }
    Statement query = call.db().Prepare("SELECT 1 FROM transfer_files WHERE name = ?");
    query.Bind(1, name);
    // The name is checked before the transfer, so a taken name is refused before the caller sends
    // anything. The name is the table's primary key and is compared without case.
    if (query.Step()) {
      call.Say("A file " + name + " is already in this area.\n");
      return;
    }
    call.Say("Send " + name + " by XMODEM now.\nREADY FOR INPUT\n");
    call.Push(std::make_unique<XmodemReceive>(
        kMaxUpload, [name](Call& c, bool ok, const std::string& data) {
          if (!ok) {
            c.Say("\nUpload aborted.\n");
            return;
          }
          bool stored = c.db()
                            .Prepare(
                                "INSERT INTO transfer_files(name, uploader, uploaded, content) "
                                "VALUES(?,?,?,?)")
                            .Bind(1, name)
                            .Bind(2, c.user())
                            .Bind(3, c.options().today)
                            .BindBlob(4, data)
                            .Run();
          // The insert can still fail on the primary key, for instance when another caller stored
          // the same name during the transfer.
          c.Say(stored ? "\n" + name + " received, " + std::to_string(data.size()) + " bytes.\n"
                       : "\n" + name + " could not be stored.\n");
        }));
  }
};

}  // namespace

std::string ServiceFileName(const std::string& name) {
  std::string trimmed = Trim(name);
  // A name with a leading dot is refused. "  my.zip " comes back as "MY.ZIP".
  if (trimmed.empty() || trimmed.size() > 12 || trimmed[0] == '.') return {};
  for (char c : trimmed) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') {
      return {};
    }
  }
  return Upper(trimmed);
}

std::unique_ptr<Page> TransferPages::Open(Call&, const std::string& number) {
  // A null result tells the caller that any number but "88" is not this module's page.
  if (number != "88") return nullptr;
  return std::make_unique<TransferPage>();
}

}  // namespace quillon::orviad

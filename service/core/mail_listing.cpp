#include "core/mail_listing.h"

#include <memory>
#include <vector>

#include "core/call.h"
#include "core/dialogue.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

constexpr std::size_t kMaxListing = 256 * 1024;
// While XOFF holds the listing, how often the service looks whether it went out.
constexpr double kHeldRecheck = 1.0;

bool LooksLikeHeader(const std::string& line) {
  static constexpr const char* kWords[] = {"ITEM", "DATE:", "FROM:", "SUB:", "TO:", "CC:"};
  std::string word = Upper(FirstWord(line));
  for (const char* header : kWords) {
    if (word == header) return true;
  }
  return Trim(line) == "=END=" || line.starts_with("This letter has a file");
}

std::string AddressLines(const char* label, const std::vector<std::string>& addresses) {
  std::string text;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    text += (i == 0 ? std::string(label) + " " : std::string("    ")) + addresses[i] + "\n";
  }
  return text.empty() ? text : text + "\n";
}

// Lists the letters, then marks them read once the listing has gone out.
class LetterListing : public Dialogue {
 public:
  explicit LetterListing(std::string address) : address_(std::move(address)) {}

  void Start(Call& call) override {
    std::size_t more = 0;
    std::vector<Letter> letters = UnreadLetters(call.db(), address_, kMaxListing, more);
    if (letters.empty()) {
      call.Say("You have no new letters.\n");
      call.Finish(this);
      return;
    }
    std::size_t all = letters.size() + more;
    call.Say(more == 0 ? "You have " + Plural(static_cast<long long>(all), "new letter") + ".\n"
                       : "Here are " + std::to_string(letters.size()) + " of your " +
                             std::to_string(all) + " new letters.\n");
    for (const Letter& letter : letters) {
      call.Say(ListedLetter(letter));
      items_.push_back(letter.item);
      if (call.options().dropAt == drop::kMail) {
        call.HangUpAfterOutput();
        return;
      }
    }
    if (more > 0) {
      call.Say(Plural(static_cast<long long>(more), "more new letter") +
               "; READ again for the rest.\n");
    }
    deadline_ = call.OutputDoneTime();
  }

  void Resume(Call&) override {}
  // Lines typed while the listing goes out are not taken.
  void Line(Call&, const std::string&) override {}
  double NextTimer() const override { return deadline_; }

  void Advance(Call& call) override {
    if (call.QueuedOutput() > 0 && call.NextOutputTime() == kNever) {
      deadline_ = call.Now() + kHeldRecheck;  // XOFF holds the listing
      return;
    }
    if (call.OutputDoneTime() > call.Now()) {
      deadline_ = call.OutputDoneTime();
      return;
    }
    deadline_ = kNever;
    if (!MarkRead(call.db(), address_, items_)) {
      call.Say("Your letters could not be marked read; they will be listed again.\n");
    }
    call.Finish(this);
  }

 private:
  std::string address_;
  std::vector<std::int64_t> items_;
  double deadline_ = kNever;
};

}  // namespace

void ShowNewLetters(Call& call) {
  call.Push(std::make_unique<LetterListing>(AddressOf(call.db(), call.user())));
}

std::string ListedLetter(const Letter& letter) {
  std::string text = "Item " + ItemText(letter.item) + "\n";
  text += "Date: " + letter.sent + " " + letter.time + "\n";
  text += "From: " + letter.sender + " " + letter.senderName + "\n";
  text += "Sub: " + letter.subject + "\n";
  if (!letter.fileName.empty()) {
    text += "This letter has a file: " + letter.fileName + " (" +
            Plural(static_cast<long long>(letter.fileSize), "byte") +
            "), sent to your file queue.\n";
  }
  text += AddressLines("To:", letter.to);
  text += AddressLines("cc:", letter.cc);
  if (letter.to.empty() && letter.cc.empty()) text += "\n";
  for (const std::string& line : SplitOn(letter.body, '\n', letter.body.size() + 1)) {
    text += (LooksLikeHeader(line) ? ">" : "") + line + "\n";
  }
  return text + "=END=\n";
}

}  // namespace quillon::orviad

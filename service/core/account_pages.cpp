/*
 * Serves page 900: AccountPages::Open hands out a MemberServicesPage for that number only, whose
 * choice 1 prints the member's id and, when the users table has a row for it, the name, and whose
 * choice 2 pushes a PasswordDialogue onto the call. The dialogue moves through three steps kept in
 * step_ (current password, new password, the same again), each line from the call taking it one
 * step on. The new password waits in password_ between the second and third steps, and every way
 * out goes through Call::Finish.
 */
#include "core/account_pages.h"

#include "core/call.h"
#include "core/database.h"
#include "core/world.h"

namespace quillon::orviad {
namespace {

constexpr std::size_t kMaxPasswordLength = 8;
constexpr const char* kQuestion = "Password?";

// A password the log-on line can carry: 1 to 8 printable characters, no blank, no comma.
bool UsablePassword(const std::string& password) {
  // Length first: "abcdefghi" fails as nine characters, and "" fails as empty.
  if (password.empty() || password.size() > kMaxPasswordLength) return false;
  for (char c : password) {
    // The first test turns away blanks and control characters; e.g. "abc,de" fails on the comma.
    if (c <= ' ' || c > '~' || c == ',') return false;
  }
  return true;
}

class PasswordDialogue : public Dialogue {
 public:
  void Start(Call& call) override {
    call.Say("Please enter your current password\n");
    call.Say(kQuestion);
  }
  void Resume(Call& call) override { call.Say(kQuestion); }

  void Line(Call& call, const std::string& line) override {
    switch (step_) {
      case Step::kCurrent:
        // There is no second try: a wrong current password ends the dialogue at once.
        if (!CheckAccount(call.db(), call.user(), line)) {
          End(call, "That is not your password.\n");
          return;
        }
        step_ = Step::kNew;
        call.Say("Please enter your new password.\nIt must be 8 or less characters.\n");
        call.Say(kQuestion);
        return;
      case Step::kNew:
        // An empty line here is the way out, and End then says only its fixed sentence.
        if (line.empty()) {
          End(call, "");
        } else if (!UsablePassword(line)) {
          call.Say("A password holds no blanks or commas.\nIt must be 8 or less characters.\n");
          call.Say(kQuestion);
        } else {
          password_ = line;
          step_ = Step::kAgain;
          call.Say("Please enter your new password a\nsecond time to be sure.\n");
          call.Say(kQuestion);
        }
        return;
      case Step::kAgain:
        // A mismatch and a refused change give the same message; because of the ||, the password
        // is written only after the two entries match.
        if (line != password_ || !ChangeAccountPassword(call.db(), call.user(), password_)) {
          End(call, "The two entries differ.\n");
          return;
        }
        if (call.DropAt(drop::kPassword)) return;
        call.Say("Your password has been changed.\n");
        call.Finish(this);
        return;
    }
  }

 private:
  enum class Step { kCurrent, kNew, kAgain };

  // Every unsuccessful exit says the reason, if any, then the fixed sentence, then finishes the
  // dialogue.
  void End(Call& call, const std::string& why) {
    call.Say(why + "Your password has not been changed.\n");
    call.Finish(this);
  }

  Step step_ = Step::kCurrent;
  std::string password_;
};

class MemberServicesPage : public Page {
 public:
  std::string Number() const override { return "900"; }

  void Welcome(Call& call) override {
    call.Say(
        "\nWelcome to Orvia Member Services\n\n"
        " 1  Your account\n"
        " 2  Change your password\n\n"
        "Enter a choice, M and a page number, or BYE.\n");
  }

  Reply Choose(Call& call, const std::string& choice) override {
    // std::stoul reads the leading digits, so "01" and "1 " both pick choice 1.
    unsigned long number = std::stoul(choice);
    if (number == 1) {
      Statement member = call.db().Prepare("SELECT name FROM users WHERE user_id = ?");
      member.Bind(1, call.user());
      // Without a users row the line is "Member <id>."; with one, ", <name>" comes before the full
      // stop.
      call.Say("Member " + call.user() + (member.Step() ? ", " + member.Text(0) : "") + ".\n");
    } else if (number == 2) {
      call.Push(std::make_unique<PasswordDialogue>());
    } else {
      return Reply::kBadChoice;
    }
    return Reply::kDone;
  }

  Reply Command(Call&, const std::string&) override { return Reply::kUnknown; }
};

}  // namespace

std::unique_ptr<Page> AccountPages::Open(Call&, const std::string& number) {
  // Any other page number gets no page from this module.
  if (number != "900") return nullptr;
  return std::make_unique<MemberServicesPage>();
}

}  // namespace quillon::orviad

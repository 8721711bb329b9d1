#include "core/mail_pages.h"

#include "core/call.h"
#include "core/mail_compose.h"
#include "core/mail_file_letter.h"
#include "core/mail_file_queue.h"
#include "core/mail_listing.h"
#include "core/mail_seed.h"
#include "core/mail_store.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

constexpr const char* kMailPage = "200";

// Page 200: the menu of OV Mail.
class MailPage : public Page {
 public:
  std::string Number() const override { return kMailPage; }

  void Welcome(Call& call) override {
    std::string address = AddressOf(call.db(), call.user());
    call.Say("\nWelcome to OV Mail, the electronic mail of Orvia\n");
    call.Say("Your OV Mail address is " + address + ".\n\n");
    Help(call);
    std::int64_t files = CountQueued(call.db(), address);
    call.Say("\nYou have " + Plural(CountUnread(call.db(), address), "new letter") +
             (files > 0 ? " and " + Plural(files, "file") + " in your file queue" : "") + ".\n");
  }

  void Help(Call& call) override {
    call.Say(
        " 1  Read your new letters\n"
        " 9  Mail commands: ENTER, REPLY, FORWARD, LIST, READ\n"
        "11  Send a letter with a file\n"
        "12  Download the files of your file queue\n");
  }

  Reply Choose(Call& call, const std::string& choice) override;
  Reply Command(Call&, const std::string&) override { return Reply::kUnknown; }
};

// The mail command prompt (choice 9 of page 200).
class MailCommandPage : public Page {
 public:
  std::string Number() const override { return kMailPage; }
  std::string Prompt() const override { return "Command?"; }

  void Welcome(Call& call) override {
    call.Say("\nWelcome to the OV Mail commands\nType HELP for the list; EXI leaves them.\n");
  }

  void Help(Call& call) override {
    call.Say(
        "Commands of OV Mail:\n"
        "  ENTER              write a letter\n"
        "  REPLY n            answer letter n\n"
        "  FORWARD n address  send letter n on to other members\n"
        "  LIST or READ       read your new letters\n"
        "  EXI                back to the OV Mail menu\n");
  }

  Reply Choose(Call&, const std::string&) override { return Reply::kUnknown; }

  Reply Command(Call& call, const std::string& line) override {
    std::string word = Upper(FirstWord(line));
    std::string rest = Trim(Trim(line).substr(word.size()));
    std::string address = AddressOf(call.db(), call.user());
    if (word == "ENTER" && rest.empty()) {
      LetterDraft draft;
      draft.sender = address;
      call.Push(std::make_unique<LetterForm>(std::move(draft), "New letter.", true));
    } else if (word == "REPLY") {
      ReplyToLetter(call, address, rest);
    } else if (word == "FORWARD") {
      ForwardLetter(call, address, rest);
    } else if ((word == "LIST" || word == "READ") && rest.empty()) {
      ShowNewLetters(call);
    } else {
      return Reply::kUnknown;
    }
    return Reply::kDone;
  }

  void Exit(Call& call) override { call.GoTo(kMailPage); }
};

Reply MailPage::Choose(Call& call, const std::string& choice) {
  int number = static_cast<int>(std::stoul(choice));
  std::string address = AddressOf(call.db(), call.user());
  switch (number) {
    case 1:
      ShowNewLetters(call);
      return Reply::kDone;
    case 9:
      call.Enter(std::make_unique<MailCommandPage>());
      return Reply::kDone;
    case 11:
      call.Push(std::make_unique<FileLetter>(address));
      return Reply::kDone;
    case 12:
      call.Push(std::make_unique<FileQueueDownload>(address));
      return Reply::kDone;
    default:
      return Reply::kBadChoice;
  }
}

}  // namespace

bool MailPages::CreateSchema(Database& db) {
  return CreateMailSchema(db);
}

std::unique_ptr<Page> MailPages::Open(Call&, const std::string& number) {
  if (number != kMailPage) return nullptr;
  return std::make_unique<MailPage>();
}

bool MailPages::PageCommand(Call& call, const std::string& line) {
  if (Upper(Trim(line)) != "READ") return false;
  ShowNewLetters(call);
  return true;
}

bool MailPages::OwnsSeedKind(const std::string& kind) const {
  return IsMailSeedKind(kind);
}

bool MailPages::StoreSeed(Database& db, const SeedRecord& record, std::string& error) {
  return StoreMailSeed(db, record, error);
}

bool MailPages::FinishSeed(Database& db, std::string&) {
  return OpenMissingMailboxes(db);
}

}  // namespace quillon::orviad

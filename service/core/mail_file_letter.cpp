#include "core/mail_file_letter.h"

#include <memory>

#include "core/call.h"
#include "core/mail_compose.h"
#include "core/mail_store.h"
#include "core/text.h"
#include "core/transfer_pages.h"
#include "core/xmodem.h"

namespace quillon::orviad {

void FileLetter::Start(Call& call) {
  call.Say("Send a letter with a file.\n");
  Resume(call);
}

void FileLetter::Resume(Call& call) {
  switch (step_) {
    case Step::kName:
      call.Say("Name of the file?");
      break;
    case Step::kKind:
      call.Say("Kind of file (1 text, 2 binary)?");
      break;
    case Step::kUpload:
      if (!uploaded_) {
        call.Say("\nUpload aborted; the letter is not sent.\n");
        call.Finish(this);
        return;
      }
      call.Say("\n" + name_ + " received, " + Plural(static_cast<long long>(file_.size()), "byte") +
               ".\n");
      step_ = Step::kSubject;
      Resume(call);
      break;
    case Step::kSubject:
      call.Say("Subject (Enter keeps " + name_ + ")?");
      break;
  }
}

void FileLetter::Line(Call& call, const std::string& line) {
  std::string answer = Trim(line);
  switch (step_) {
    case Step::kName:
      name_ = ServiceFileName(answer);
      if (name_.empty()) {
        call.Say(
            "A file's name has 1 to 12 letters, digits, dots, dashes or underlines.\n"
            "The letter is not sent.\n");
        call.Finish(this);
        return;
      }
      step_ = Step::kKind;
      break;
    case Step::kKind:
      if (answer != "1" && answer != "2") {
        call.Say("Enter 1 for a text file or 2 for a binary file.\n");
        break;
      }
      text_ = answer == "1";
      call.Say(name_ + (text_ ? " is a text file." : " is a binary file.") +
               "  READY FOR INPUT\nStart your XMODEM upload now.  READY FOR INPUT\n");
      step_ = Step::kUpload;
      call.Push(std::make_unique<XmodemReceive>(
          kMaxLetterFile, [this](Call&, bool ok, const std::string& data) {
            uploaded_ = ok;
            file_ = data;
            if (text_) file_.erase(file_.find_last_not_of(xmodem::kFill) + 1);
          }));
      return;
    case Step::kUpload:
      return;
    case Step::kSubject: {
      LetterDraft draft;
      draft.sender = sender_;
      draft.subject = answer.empty() ? name_ : answer.substr(0, kMaxLetterSubject);
      draft.fileName = name_;
      draft.file = std::move(file_);
      call.Push(std::make_unique<LetterForm>(std::move(draft), std::string(), false));
      call.Finish(this);
      return;
    }
  }
  Resume(call);
}

}  // namespace quillon::orviad

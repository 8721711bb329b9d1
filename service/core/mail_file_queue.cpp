#include "core/mail_file_queue.h"

#include <cstdio>
#include <memory>

#include "core/call.h"
#include "core/text.h"
#include "core/xmodem.h"

namespace quillon::orviad {
namespace {

constexpr std::size_t kMaxListed = 99;
constexpr std::size_t kBlock = 128;

// One line of the listing: the file name starts in column 65.
std::string QueueLine(const std::string& number, const std::string& item, const std::string& from,
                      const std::string& date, const std::string& bytes, const std::string& subject,
                      const std::string& file) {
  char line[128];
  std::snprintf(line, sizeof line, "%6.6s %-7.7s %-12.12s %-6.6s %8.8s %-19.19s %s\n",
                number.c_str(), item.c_str(), from.c_str(), date.c_str(), bytes.c_str(),
                subject.c_str(), file.substr(0, 12).c_str());
  return line;
}

}  // namespace

void FileQueueDownload::Start(Call& call) {
  List(call);
  Resume(call);
}

void FileQueueDownload::List(Call& call) {
  files_ = FileQueue(call.db(), address_, kMaxListed);
  call.Say(QueueLine("Queue#", "Item#", "From", "Date", "Bytes", "Subject", "File"));
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const QueuedFile& file = files_[i];
    call.Say(QueueLine(std::to_string(i + 1), ItemText(file.item), file.sender, file.sent,
                       std::to_string(file.size), file.subject, file.fileName));
  }
  if (files_.empty()) call.Say("There are no files in your queue.\n");
  call.Say("Download a file by its Queue#, or Q to quit.\n");
}

void FileQueueDownload::Resume(Call& call) {
  switch (step_) {
    case Step::kPick:
      call.Say("Queue# to download (Q to quit)?");
      break;
    case Step::kPause:
      call.Say("Press Enter to go on?");
      break;
    case Step::kAnother:
      call.Say("Download another file (Y/N)?");
      break;
  }
}

void FileQueueDownload::Line(Call& call, const std::string& line) {
  std::string answer = Upper(Trim(line));
  switch (step_) {
    case Step::kPick:
      if (answer == "Q") {
        step_ = Step::kAnother;
        break;
      }
      Pick(call, answer);
      return;
    case Step::kPause:
      step_ = Step::kAnother;
      break;
    case Step::kAnother:
      if (answer == "Y") {
        List(call);
        step_ = Step::kPick;
      } else if (answer == "N") {
        call.Finish(this);
        return;
      } else {
        call.Say("Answer Y or N.\n");
      }
      break;
  }
  Resume(call);
}

void FileQueueDownload::Pick(Call& call, const std::string& answer) {
  std::size_t number = IsNumber(answer) ? std::stoul(answer) : 0;
  std::optional<std::string> content;
  if (number >= 1 && number <= files_.size()) {
    content = QueuedContent(call.db(), address_, files_[number - 1].entry);
  }
  if (!content) {
    call.Say("There is no file " + answer.substr(0, 12) + " in your queue.\n");
    Resume(call);
    return;
  }
  std::size_t blocks = (content->size() + kBlock - 1) / kBlock;
  call.Say(std::to_string(blocks) + " XMODEM Blocks of 128 bytes, " +
           std::to_string(content->size()) + " bytes in all.\nFile is ready.\n");
  step_ = Step::kPause;
  call.Push(std::make_unique<XmodemSend>(
      std::move(*content), kBlock,
      [address = address_, entry = files_[number - 1].entry](Call& c, bool ok) {
        if (ok) RemoveFromQueue(c.db(), address, entry);
        c.Say(ok ? "\nTransfer complete.\n" : "\nTransfer aborted.\n");
      }));
}

}  // namespace quillon::orviad

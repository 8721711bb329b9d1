#include "mail/mail_file_queue.h"

#include <string>

#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "comm/xmodem_receive.h"
#include "mail/mail_file_name.h"
#include "mail/mail_online.h"
#include "mail/mail_state.h"
#include "platform/platform.h"
#include "ui/menu_screen.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

using comm::session;
using comm::WaitFor;

// Where a line of the queue listing keeps the letter's item number and the file's name.
constexpr size_t kItemColumn = 7;   // characters 8 to 14
constexpr size_t kFileColumn = 64;  // character 65 on

// A file of the queue: its number there and the name the service gives it.
struct QueuedFile {
  std::string queueNumber;
  std::string serviceName;
};

// Reads the queue listing up to the line that begins "Download" and finds the letter's file in
// it. False when the listing broke off.
bool ReadQueueListing(const std::string& itemNumber, QueuedFile& found) {
  for (;;) {
    if (!WaitFor("\r")) return false;
    const std::string& line = session.CurrentLine;
    if (line.size() > kItemColumn && line.substr(kItemColumn, kItemNumberLength) == itemNumber) {
      found.serviceName = line.size() > kFileColumn ? line.substr(kFileColumn) : "";
      std::string rest = line;
      found.queueNumber = ui::NextWord(rest);
    }
    if (line.starts_with("Download") || session.Aborted) return true;
  }
}

// Receives the file under a name of its own; the service then wants Enter. False when the
// call is out of step.
bool ReceiveQueuedFile(const QueuedFile& file, bool& named) {
  std::string problem;
  std::string name =
      AttachedFileLocalName(file.serviceName, platform::Current().BiosTicks(), problem);
  if (name.empty()) {
    // The file stays in the queue for another time.
    named = false;
    ui::ShowStatus(problem);
    return comm::SendCommand("Q");
  }
  comm::SendLine(file.queueNumber);
  if (!WaitFor("File is ready.") || !WaitFor("\n")) return false;
  const bool received = comm::XmodemReceive128(name);
  session.Aborted = false;  // a failed transfer does not end the mail reading
  if (received) return comm::WaitForPrompt() && comm::SendCommand("");
  // The cancel discarded what the line held, the service's question with it.
  comm::NoteFailedStep("The file " + file.serviceName +
                       " did not come: it stays in Orvia's file "
                       "queue.");
  return comm::ResumeAtPrompt();
}

// The file of one letter. ok says whether the call is in step with the queue dialogue.
void FetchLetterFile(const std::string& itemNumber, bool& ok, bool& named) {
  comm::SendLine(comm::LineStartsWith("Download") ? "Y" : "12");
  if (!WaitFor("Queue#") || !WaitFor("\n")) return;
  QueuedFile file;
  ok = ReadQueueListing(itemNumber, file);
  if (!ok || session.Aborted || !comm::WaitForPrompt()) return;
  if (file.queueNumber.empty()) {
    ok = comm::SendCommand("Q");  // the letter's file is not in the queue
  } else {
    ok = ReceiveQueuedFile(file, named);
  }
}

}  // namespace

bool DownloadAttachedFiles() {
  bool named = true;
  if (!comm::GoToPage(kMailPage)) return named;
  bool ok = true;
  while (!state.FileLetters.empty()) {
    if (ok && !session.Aborted) FetchLetterFile(state.FileLetters.front().itemNumber, ok, named);
    state.FileLetters.pop_front();
  }
  // The queue's question is answered, after a step that lost it once it is asked again.
  if (!session.Aborted && (ok || comm::ResumeAtPrompt())) comm::SendCommand("N");
  return named;
}

}  // namespace quillon::mail

#include "library/library_uploads.h"

#include <string>

#include "comm/call_meter.h"
#include "comm/log_on.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/text_sender.h"
#include "comm/waits.h"
#include "comm/xmodem_send.h"
#include "library/library_pages.h"
#include "mail/outgoing_file.h"
#include "platform/dos_files.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "ui/menu_screen.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;
using comm::session;

// The long description goes to the service's line editor in at most this many lines.
constexpr int32_t kLongDescriptionLines = 10;
// The service's request for CRC XMODEM, and the upload protocol's number.
constexpr const char* kCrcRequest = "C";
constexpr const char* kUploadProtocol = "3";
constexpr const char* kUploadCommand = "5";

// After the file name: the descriptions, the keywords and the file. True when the file went
// whole; `continueVisit` is the result of the answer that ends the upload.
bool SendFile(const mail::ChainItem& item, dos::DosFile& items, bool& continueVisit) {
  const mail::OutgoingItem& record = item.record;
  std::string keywords = record.toAddress;
  if (!record.firstTo.empty()) keywords += "," + record.firstTo;
  comm::SendCommandWithPrompt(record.ccList, '>');
  if (items.Seek(item.TextStart()) != dos::kOk) return false;
  if (!comm::SendTextLines(items, item.textEnd, kLongDescriptionLines)) return false;
  comm::SendCommand(keywords);
  comm::SendLine(kUploadProtocol);
  bool transferred = false;
  if (comm::WaitFor("READY FOR INPUT") && comm::WaitFor("READY FOR INPUT") && comm::WaitFor("\n") &&
      comm::WaitFor(kCrcRequest)) {
    transferred = settings::Config.UseXmodem1K ? comm::XmodemSend1K(record.fileName)
                                               : comm::XmodemSend128(record.fileName);
  }
  // A failed transfer does not end the call: the service is told to drop the file.
  session.Aborted = false;
  if (comm::WaitForPrompt() && comm::SendCommand(""))
    continueVisit = comm::SendCommand(transferred ? "Y" : "N");
  return transferred;
}

}  // namespace

void SendUploads(bool& continueVisit) {
  const std::string fileName = mail::OutgoingItemsFile();
  mail::OutgoingChain chain;
  std::string uploadPage;
  if (mail::LoadOutgoingChain(fileName, chain) != dos::kOk ||
      !UploadPage(settings::CurrentEntry().Page, uploadPage))
    return;
  dos::DosFile items;
  if (items.Open(fileName, dos::DosFile::Access::Read) != dos::kOk) return;
  for (const mail::ChainItem& item : chain.items) {
    if (session.Aborted || !continueVisit) break;
    const mail::OutgoingItem& record = item.record;
    if (!record.active || mail::KindOf(record) != mail::ItemKind::Upload) continue;
    ui::ShowStatus("Uploading files");
    continueVisit = comm::GoToPage(uploadPage + ";" + std::to_string(record.category));
    if (!continueVisit || session.Aborted) break;
    continueVisit = false;
    if (!comm::SendCommand(kUploadCommand)) break;
    // The service does not charge for the time of an upload outside prime time.
    const bool paused = !session.PrimeTimeCall;
    if (paused) comm::PauseCostMeter();
    bool sent = false;
    if (comm::SendCommand(record.subject)) {
      if (comm::RxLineBack(1).starts_with("c")) {
        // The service refused the name: the item stays waiting, and the next one is tried.
        continueVisit = comm::SendCommand("");
      } else {
        sent = SendFile(item, items, continueVisit);
      }
    }
    if (paused) comm::ResumeCostMeter();
    if (sent && continueVisit && !session.Aborted &&
        !mail::SetItemActive(fileName, item.position, false)) {
      continueVisit = false;
    }
  }
  items.Close();
  mail::TidyOutgoingItems();
}

}  // namespace quillon::library

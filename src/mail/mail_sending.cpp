#include "mail/mail_sending.h"

#include <string>

#include "comm/log_on.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/text_sender.h"
#include "comm/waits.h"
#include "comm/xmodem_send.h"
#include "mail/mail_online.h"
#include "mail/outgoing_file.h"
#include "mail/outgoing_item.h"
#include "platform/dos_files.h"
#include "settings/guildhouse_table.h"
#include "ui/menu_screen.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;
using comm::SendCommandWithPrompt;
using comm::session;

settings::GuildHouseEntry& MailEntry() {
  return settings::GuildHouses.Entry(settings::kMailEntry);
}

}  // namespace

void ArchiveLetterHeading(const OutgoingItem& item) {
  auto archive = [](const std::string& line) { comm::ArchiveLine(line, comm::kBlockArchiveStep); };
  archive(std::string(10, '-'));
  archive(MailEntry().Name);
  if (!item.toAddress.empty()) archive("To: " + item.toAddress);
  if (!item.ccList.empty()) archive("CC: " + item.ccList);
  if (!item.subject.empty()) archive("Sub: " + item.subject);
  archive("");
}

namespace {

// The upload and the header of a letter with a file. An upload that did not go through fails
// the letter, which stays waiting, rather than sending it without its file.
bool StartFileLetter(const OutgoingItem& item) {
  {
    dos::DosFile file;
    if (file.Open(item.fileName, dos::DosFile::Access::Read) != dos::kOk) return false;
  }
  if (!EnterFileLetterUpload() || !comm::SendCommand(item.subject)) return false;
  comm::SendLine("2");  // a binary file: the service keeps it as sent
  return comm::WaitFor("READY FOR INPUT") && comm::WaitFor("READY FOR INPUT") &&
         comm::WaitFor("\n") && comm::WaitFor("C") && comm::XmodemSend128(item.fileName) &&
         comm::WaitForPrompt() && SendCommandWithPrompt("", ':') &&
         SendCommandWithPrompt(item.toAddress, ':') && SendCommandWithPrompt(item.ccList, '>');
}

// A reply keeps the letter's addressee and subject and adds no copies; anything else is sent
// as a new letter.
bool IsPlainReply(const OutgoingItem& item) {
  return !item.itemNumber.empty() && item.toAddress == item.firstTo &&
         item.subject == item.firstSubject && item.ccList.empty();
}

bool StartLetter(const OutgoingItem& item) {
  if (!EnterMailCommands()) return false;
  if (IsPlainReply(item)) return SendCommandWithPrompt("REPLY " + item.itemNumber, '>');
  return SendCommandWithPrompt("ENTER", ':') && SendCommandWithPrompt(item.toAddress, ':') &&
         SendCommandWithPrompt(item.ccList, ':') && SendCommandWithPrompt(item.subject, '>');
}

// Delivers one item whose text lies in rep from its current position to textEnd.
bool Deliver(const OutgoingItem& item, dos::DosFile& rep, int64_t textEnd) {
  if (!item.isForward) ArchiveLetterHeading(item);
  if (item.isForward) {
    return EnterMailCommands() &&
           SendCommandWithPrompt("FORWARD " + item.itemNumber + " " + item.toAddress, '?');
  }
  bool withFile = !item.fileName.empty();
  bool started = withFile ? StartFileLetter(item) : StartLetter(item);
  if (!started || session.Aborted) return false;
  if (withFile) return comm::SendTextLines(rep, textEnd, 0);
  return comm::SendTextBlock(rep, textEnd) && SendCommandWithPrompt("*S", '?');
}

void DeliverChain(const std::string& name, const OutgoingChain& chain) {
  dos::DosFile rep;
  if (rep.Open(name, dos::DosFile::Access::Read) != dos::kOk) return;
  ui::ShowStatus("Sending mail");
  for (const ChainItem& item : chain.items) {
    if (!item.record.active) continue;
    if (rep.Seek(item.TextStart()) != dos::kOk) return;
    if (!Deliver(item.record, rep, item.textEnd)) return;
    if (session.Aborted) return;
    if (!SetItemActive(name, item.position, false)) return;
  }
}

}  // namespace

void SendMail() {
  comm::OpenOutputArchive(MailEntry().OutputArchive);
  const std::string name = OutgoingItemsFile();
  OutgoingChain chain;
  int error = LoadOutgoingChain(name, chain);
  if (error == dos::kOk && chain.damaged) {
    // Its items could not be marked as sent: nothing goes, so nothing goes twice.
    ui::ShowStatus(DamagedFileMessage(name));
  } else if (error == dos::kOk) {
    DeliverChain(name, chain);
  }
  if (!session.Aborted && comm::LineStartsWith("C")) comm::SendCommand("EXI");
  comm::CloseOutputArchive();
  TidyOutgoingItems();
}

}  // namespace quillon::mail

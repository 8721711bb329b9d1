#include "mail/mail_sending.h"

#include <functional>
#include <string>

#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/text_sender.h"
#include "comm/waits.h"
#include "comm/xmodem_send.h"
#include "mail/mail_online.h"
#include "mail/outgoing_file.h"
#include "mail/outgoing_item.h"
#include "platform/dos_files.h"
#include "platform/platform.h"
#include "settings/guildhouse_table.h"
#include "ui/menu_screen.h"
#include "ui/message_box.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;
using comm::SendCommandWithPrompt;
using comm::session;

settings::GuildHouseEntry& MailEntry() {
  return settings::GuildHouses.Entry(settings::kMailEntry);
}

}  // namespace

Stored StoreItem(const std::string& fileName, int64_t position,
                 const std::function<bool()>& lastStep) {
  if (!SetItemState(fileName, position, ItemState::kInDoubt)) return Stored::kNo;
  if (!lastStep()) return Stored::kInDoubt;
  return SetItemActive(fileName, position, false) ? Stored::kYes : Stored::kInDoubt;
}

Doubt AskAboutDoubt(const std::string& described) {
  if (platform::Current().Unattended()) return Doubt::kKeep;
  return ui::AskYesNo("Orvia may have stored " + described + " on an earlier call. Send it again?")
             ? Doubt::kSendAgain
             : Doubt::kReached;
}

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
Stored Deliver(const ChainItem& chained, const std::string& name, dos::DosFile& rep) {
  const OutgoingItem& item = chained.record;
  auto store = [&](const std::function<bool()>& lastStep) {
    return StoreItem(name, chained.position, lastStep);
  };
  if (item.isForward) {
    if (!EnterMailCommands()) return Stored::kNo;
    return store([&] {
      return SendCommandWithPrompt("FORWARD " + item.itemNumber + " " + item.toAddress, '?');
    });
  }
  ArchiveLetterHeading(item);
  bool withFile = !item.fileName.empty();
  bool started = withFile ? StartFileLetter(item) : StartLetter(item);
  if (!started || session.Aborted) return Stored::kNo;
  // The lines of a letter with a file end in the "*S" that stores it.
  if (withFile) return store([&] { return comm::SendTextLines(rep, chained.textEnd, 0); });
  if (!comm::SendTextBlock(rep, chained.textEnd)) return Stored::kNo;
  Stored stored = store([] { return SendCommandWithPrompt("*S", '?'); });
  if (stored == Stored::kNo) comm::SendCommand("*X");
  return stored;
}

std::string Described(const OutgoingItem& item) {
  if (item.isForward) return "the forward of letter " + item.itemNumber + " to " + item.toAddress;
  return "the letter to " + item.toAddress + (item.subject.empty() ? "" : " re " + item.subject);
}

void DeliverChain(const std::string& name, const OutgoingChain& chain) {
  dos::DosFile rep;
  if (rep.Open(name, dos::DosFile::Access::Read) != dos::kOk) return;
  ui::ShowStatus("Sending mail");
  for (const ChainItem& item : chain.items) {
    if (!item.record.active) continue;
    if (item.record.inDoubt) {
      Doubt doubt = AskAboutDoubt(Described(item.record));
      if (doubt == Doubt::kKeep) {
        comm::NoteFailedStep("Orvia may have stored " + Described(item.record) +
                             " on an earlier call: it is kept, and not sent again until you "
                             "say so.");
        return;
      }
      if (doubt == Doubt::kReached) {
        if (!SetItemActive(name, item.position, false)) return;
        continue;
      }
    }
    if (rep.Seek(item.TextStart()) != dos::kOk) return;
    Stored stored = Deliver(item, name, rep);
    if (stored == Stored::kInDoubt) {
      comm::NoteFailedStep("Orvia may have stored " + Described(item.record) +
                           ": its answer did not come. The letter is kept, and not sent again "
                           "until that is known.");
    } else if (stored == Stored::kNo && !session.Aborted && comm::CarrierDetect()) {
      comm::NoteFailedStep("Not sent: " + Described(item.record) + "; it waits for the next call.");
    }
    if (stored != Stored::kYes || session.Aborted) return;
  }
}

}  // namespace

void SendMail() {
  comm::OpenOutputArchive(MailEntry().OutputArchive);
  const std::string name = OutgoingItemsFile();
  OutgoingChain chain;
  int error = LoadOutgoingChain(name, chain);
  // A damaged file is made whole first; one that cannot be is not sent from, since its items
  // could not be marked as sent: nothing goes twice.
  if (error == dos::kOk && chain.damaged) comm::ShowOnlineNote(RepairOutgoingItems(name, chain));
  if (error == dos::kOk && !chain.damaged) DeliverChain(name, chain);
  if (!session.Aborted && comm::LineStartsWith("C")) comm::SendCommand("EXI");
  comm::CloseOutputArchive();
  TidyOutgoingItems();
}

}  // namespace quillon::mail

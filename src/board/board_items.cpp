// Sending the outgoing items of the current GuildHouse: replies, new topics and board messages
// sent by mail. An item is marked sent only once the service confirmed it; any failure leaves
// it (and those after it) waiting for the next call, with a note in the on-line window.
#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/pending_visit.h"
#include "comm/line_words.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "comm/text_sender.h"
#include "comm/waits.h"
#include "mail/capture_engine.h"
#include "mail/mail_sending.h"
#include "mail/outgoing_file.h"
#include "mail/outgoing_item.h"
#include "platform/dos_files.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "ui/menu_screen.h"
#include "ui/text_utils.h"

namespace quillon::board {
namespace {

namespace dos = platform::dos;
using comm::session;
using comm::textSender;

// Lines counted back from the prompt among which the answer to a reply names the new message.
constexpr int kFirstAnswerLine = 3;
constexpr int kLastAnswerLine = 7;
// A new topic's header: at most this many lines, before its first message.
constexpr int kHeaderLines = 3;

void Archive(const std::string& line) {
  comm::ArchiveLine(line, comm::kBlockArchiveStep);
}

// The archive's heading of a board item: a rule, the GuildHouse, what the item is, an empty
// line.
void ArchiveHeading(const std::string& what) {
  Archive(std::string(10, '-'));
  Archive(settings::CurrentEntry().Name);
  Archive(what);
  Archive("");
}

// How an item's delivery ended.
enum class Delivery {
  Sent,     // the service confirmed it: it is marked sent
  Kept,     // not sent, and the sending goes on: a reply to a closed topic
  Failed,   // not sent: it stays waiting, and the sending ends
  InDoubt,  // the service may have stored it, its answer lost: kept, marked in doubt
};

// The item's record and the file its text is read from, at the start of the text; the
// outgoing-items file it is marked in.
struct Item {
  const mail::ChainItem& chained;
  dos::DosFile& file;
  const std::string& fileName;
  const mail::OutgoingItem& record() const { return chained.record; }
  int64_t textEnd() const { return chained.textEnd; }

  // The last command of an item makes the service store it (see mail::StoreItem). An item
  // that cannot be marked in doubt first is abandoned on the service: it could not be told
  // from one never sent.
  Delivery Store(const std::string& command) const {
    switch (mail::StoreItem(fileName, chained.position,
                            [&command] { return comm::SendCommand(command); })) {
      case mail::Stored::kYes:
        return Delivery::Sent;
      case mail::Stored::kInDoubt:
        return Delivery::InDoubt;
      case mail::Stored::kNo:
        break;
    }
    comm::SendCommand("*X");
    return Delivery::Failed;
  }
  // The item is done without the service storing it.
  Delivery Retire() const {
    return mail::SetItemActive(fileName, chained.position, false) ? Delivery::Sent
                                                                  : Delivery::Failed;
  }
};

Delivery SendMailItem(const Item& item) {
  const mail::OutgoingItem& r = item.record();
  mail::ArchiveLetterHeading(r);
  // The text ends with the break; a text the service did not take whole was abandoned there.
  if (!comm::SendCommandWithPrompt("SEND", ':') || !comm::SendCommandWithPrompt(r.toAddress, ':') ||
      !comm::SendCommandWithPrompt(r.ccList, ':') || !comm::SendCommandWithPrompt(r.subject, '>') ||
      !comm::SendTextBlock(item.file, item.textEnd())) {
    return Delivery::Failed;
  }
  return item.Store("*S");
}

Delivery SendNewTopic(const Item& item) {
  const mail::OutgoingItem& r = item.record();
  ArchiveHeading("Category " + std::to_string(r.category) + ",  New Topic");
  if (!comm::SendCommand("STA") || !comm::SendCommandWithPrompt(r.topicName, '>') ||
      !comm::SendTextLines(item.file, item.textEnd(), kHeaderLines) ||
      !comm::SendCommandWithPrompt("Y", '>') || !comm::SendTextBlock(item.file, item.textEnd())) {
    return Delivery::Failed;
  }
  // An empty first message starts no topic: the service is told to drop it.
  if (!textSender.TextBlank) return item.Store("*S");
  return comm::SendCommand("*X") ? item.Retire() : Delivery::Failed;
}

// After a reply was saved: the messages other members added to the topic while it was typed,
// captured into the message base. Its result does not touch the reply's, which is saved.
void FetchMessagesMeanwhile(const mail::OutgoingItem& r) {
  std::string answer = comm::RxLineBack(1);
  if (ui::NextWord(answer) != "There") return;
  ui::NextWord(answer);
  int32_t added = 0;
  if (!ui::DecimalNumber(ui::NextWord(answer), added) || added <= 0) return;
  int32_t posted = 0;
  for (int back = kFirstAnswerLine; back <= kLastAnswerLine && posted == 0; ++back) {
    std::string line = comm::RxLineBack(back);
    if (ui::NextWord(line) != "Message") continue;
    if (!ui::DecimalNumber(ui::NextWord(line), posted) || posted <= 0) return;
  }
  if (posted == 0) return;
  const std::string topic = std::to_string(r.topic);
  std::string range = added == 1
                          ? std::to_string(posted - 1)
                          : std::to_string(posted - added) + "-" + std::to_string(posted - 1);
  comm::SendLine("REA " + topic + " " + range + " NOR");
  if (comm::WaitFor("\n") && !session.Aborted) {
    CaptureTopicMessages(std::to_string(r.category) + " " + settings::Config.PromptChar,
                         r.category);
  }
}

// A reply to a closed topic is not posted: it stays waiting, where the user sees it and can
// send it elsewhere, and the pass goes on with the next item.
Delivery SendReply(const Item& item) {
  const mail::OutgoingItem& r = item.record();
  comm::SendLine("REP " + std::to_string(r.topic));
  switch (comm::WaitForEither("closed", ":")) {
    case 1:
      return comm::WaitForPrompt() ? Delivery::Kept : Delivery::Failed;
    case 2:
      break;
    default:
      return Delivery::Failed;
  }
  if (!comm::WaitForPromptWith('>')) return Delivery::Failed;
  ArchiveHeading("Category " + std::to_string(r.category) + ", Topic " + std::to_string(r.topic));
  if (!comm::SendTextBlock(item.file, item.textEnd())) return Delivery::Failed;
  Delivery stored = item.Store("*S");
  // The reply is marked sent before anything more is read: a run that ends meanwhile does not
  // send it again.
  if (stored == Delivery::Sent) FetchMessagesMeanwhile(r);
  return stored;
}

// Whether a reply in doubt reached the service: the topic's messages by this member are
// listed, and the reply is there when one of them holds its lines, in order.
enum class Posted { Yes, No, Unknown };

Posted FindPostedReply(const Item& item) {
  const mail::OutgoingItem& r = item.record();
  std::vector<std::string> wanted;
  for (const std::string& line : comm::TextLinesOf(item.file, item.textEnd())) {
    std::string trimmed = ui::Trim(line);
    if (!trimmed.empty()) wanted.push_back(trimmed);
  }
  if (wanted.empty()) return Posted::No;
  comm::SendLine("REA " + std::to_string(r.topic) + " AUT=" + settings::Config.UserId + " NOR");
  const std::string separator = ui::Trim(mail::kBoardSeparator);
  size_t matched = 0;
  bool found = false;
  std::string line;
  while (comm::ReadLine(line)) {
    std::string trimmed = ui::Trim(line);
    if (trimmed == separator) {
      matched = 0;
    } else if (matched < wanted.size() && trimmed == wanted[matched]) {
      found = found || ++matched == wanted.size();
    }
  }
  // The listing ends at the board's prompt; a topic the service does not have asks for Enter.
  if (session.Aborted || session.PrevChar != static_cast<uint8_t>(settings::Config.PromptChar)) {
    return Posted::Unknown;
  }
  if (session.CurrentLine.find("not available") != std::string::npos && !comm::SendCommand("")) {
    return Posted::Unknown;
  }
  return found ? Posted::Yes : Posted::No;
}

// An item in doubt from an earlier call: true, with how it ended, when it is not to be sent
// again. A reply is looked for on the service; any other item is sent again only when the user
// at the keyboard says so, and kept otherwise.
bool SettleDoubt(const Item& item, const std::string& described, Delivery& settled) {
  bool posted = false;
  if (mail::KindOf(item.record()) == mail::ItemKind::BoardReply) {
    Posted found = FindPostedReply(item);
    if (found == Posted::Unknown) {
      settled = Delivery::Failed;
      return true;
    }
    if (found == Posted::No) return false;
    comm::ShowOnlineNote("Orvia has " + described + " from an earlier call: it is not sent again.");
    posted = true;
  } else {
    mail::Doubt doubt = mail::AskAboutDoubt(described);
    if (doubt == mail::Doubt::kKeep) {
      settled = Delivery::InDoubt;
      return true;
    }
    posted = doubt == mail::Doubt::kReached;
  }
  if (!posted) return false;
  settled = item.Retire();
  return true;
}

Delivery SendItem(const Item& item) {
  const mail::OutgoingItem& r = item.record();
  if (r.isMail) return SendMailItem(item);
  if (!AtCategory(r.category) && !SetCategory(r.category)) return Delivery::Failed;
  return r.isNewTopic ? SendNewTopic(item) : SendReply(item);
}

// Letters, new topics and replies; uploads and library searches belong to the library's visit.
bool IsBoardItem(const mail::OutgoingItem& r) {
  mail::ItemKind kind = mail::KindOf(r);
  return kind == mail::ItemKind::Letter || kind == mail::ItemKind::NewTopic ||
         kind == mail::ItemKind::BoardReply;
}

std::string Described(const mail::OutgoingItem& r) {
  if (r.isMail) return "the message by mail to " + r.toAddress;
  if (r.isNewTopic) return "the new topic in category " + std::to_string(r.category);
  return "the reply to topic " + std::to_string(r.topic) + " in category " +
         std::to_string(r.category);
}

// Settles an item left in doubt by an earlier call, then sends it when it is still to go.
Delivery Deliver(const Item& item) {
  const mail::OutgoingItem& r = item.record();
  if (r.inDoubt) {
    if (!r.isMail && !AtCategory(r.category) && !SetCategory(r.category)) return Delivery::Failed;
    Delivery settled = Delivery::Failed;
    if (SettleDoubt(item, Described(r), settled)) return settled;
  }
  return SendItem(item);
}

}  // namespace

void SendBoardItems() {
  comm::OpenOutputArchive(settings::CurrentEntry().OutputArchive);
  const std::string fileName = mail::OutgoingItemsFile();
  mail::OutgoingChain chain;
  bool readable = mail::LoadOutgoingChain(fileName, chain) == dos::kOk;
  // A damaged file is made whole first: what goes out must be marked sent, and a file that
  // cannot be repaired is not written, so nothing is sent from it rather than everything again
  // at every call.
  if (readable && chain.damaged) comm::ShowOnlineNote(mail::RepairOutgoingItems(fileName, chain));
  dos::DosFile file;
  readable = readable && file.Open(fileName, dos::DosFile::Access::Read) == dos::kOk;
  if (readable && !chain.damaged) {
    ui::ShowStatus("Sending msgs");
    bool entered = false;
    for (const mail::ChainItem& chained : chain.items) {
      const mail::OutgoingItem& r = chained.record;
      if (!r.active || !IsBoardItem(r)) continue;
      Delivery delivery = EnterBulletinBoard(entered) && file.Seek(chained.TextStart()) == dos::kOk
                              ? Deliver({chained, file, fileName})
                              : Delivery::Failed;
      if (delivery == Delivery::Kept) {
        comm::ShowOnlineNote("Topic " + std::to_string(r.topic) + " is closed: " + Described(r) +
                             " stays waiting.");
      }
      if (delivery == Delivery::Failed) {
        comm::NoteFailedStep("Not sent: " + Described(r) + "; it waits for the next call.");
        break;
      }
      if (delivery == Delivery::InDoubt) {
        comm::NoteFailedStep("Orvia may have stored " + Described(r) +
                             ": its answer did not come. The item is kept, and not sent again "
                             "until that is known.");
        break;
      }
      if (session.Aborted) break;
    }
  }
  file.Close();
  mail::TidyOutgoingItems();
  comm::CloseOutputArchive();
}

}  // namespace quillon::board

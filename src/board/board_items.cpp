// Sending the outgoing items of the current GuildHouse: replies, new topics and board messages
// sent by mail. An item is marked sent only once the service confirmed it; any failure leaves
// it (and those after it) waiting for the next call, with a note in the on-line window.
#include <string>

#include "board/board_state.h"
#include "board/pending_visit.h"
#include "comm/line_words.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "comm/text_sender.h"
#include "comm/waits.h"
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

// The item's record and the file its text is read from, at the start of the text.
struct Item {
  const mail::ChainItem& chained;
  dos::DosFile& file;
  const mail::OutgoingItem& record() const { return chained.record; }
  int64_t textEnd() const { return chained.textEnd; }
};

bool SendMailItem(const Item& item) {
  const mail::OutgoingItem& r = item.record();
  mail::ArchiveLetterHeading(r);
  // The text ends with the break; a text the service did not take whole was abandoned there.
  return comm::SendCommandWithPrompt("SEND", ':') &&
         comm::SendCommandWithPrompt(r.toAddress, ':') &&
         comm::SendCommandWithPrompt(r.ccList, ':') &&
         comm::SendCommandWithPrompt(r.subject, '>') &&
         comm::SendTextBlock(item.file, item.textEnd()) && comm::SendCommand("*S");
}

bool SendNewTopic(const Item& item) {
  const mail::OutgoingItem& r = item.record();
  ArchiveHeading("Category " + std::to_string(r.category) + ",  New Topic");
  if (!comm::SendCommand("STA") || !comm::SendCommandWithPrompt(r.topicName, '>') ||
      !comm::SendTextLines(item.file, item.textEnd(), kHeaderLines) ||
      !comm::SendCommandWithPrompt("Y", '>') || !comm::SendTextBlock(item.file, item.textEnd())) {
    return false;
  }
  // An empty first message starts no topic: the service is told to drop it.
  return comm::SendCommand(textSender.TextBlank ? "*X" : "*S");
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
  bool fetched = comm::WaitFor("\n");
  InjectCategoryLine(r.category);
  if (fetched && !session.Aborted) {
    CaptureTopicMessages(std::to_string(r.category) + " " + settings::Config.PromptChar);
  }
}

enum class Delivery { Sent, Kept, Failed };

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
  if (!comm::SendTextBlock(item.file, item.textEnd()) || !comm::SendCommand("*S")) {
    return Delivery::Failed;
  }
  FetchMessagesMeanwhile(r);
  return Delivery::Sent;
}

Delivery Result(bool sent) {
  return sent ? Delivery::Sent : Delivery::Failed;
}

Delivery SendItem(const Item& item) {
  const mail::OutgoingItem& r = item.record();
  if (r.isMail) return Result(SendMailItem(item));
  if (!AtCategory(r.category) && !SetCategory(r.category)) return Delivery::Failed;
  return r.isNewTopic ? Result(SendNewTopic(item)) : SendReply(item);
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

}  // namespace

void SendBoardItems() {
  comm::OpenOutputArchive(settings::CurrentEntry().OutputArchive);
  const std::string fileName = mail::OutgoingItemsFile();
  mail::OutgoingChain chain;
  dos::DosFile file;
  bool readable = mail::LoadOutgoingChain(fileName, chain) == dos::kOk &&
                  file.Open(fileName, dos::DosFile::Access::Read) == dos::kOk;
  // A damaged file is never written, so what went out could not be marked sent: nothing is
  // sent from it rather than everything again at every call.
  if (readable && chain.damaged) comm::ShowOnlineNote(mail::DamagedFileMessage(fileName));
  if (readable && !chain.damaged) {
    ui::ShowStatus("Sending msgs");
    bool entered = false;
    for (const mail::ChainItem& chained : chain.items) {
      const mail::OutgoingItem& r = chained.record;
      if (!r.active || !IsBoardItem(r)) continue;
      Delivery delivery = EnterBulletinBoard(entered) && file.Seek(chained.TextStart()) == dos::kOk
                              ? SendItem({chained, file})
                              : Delivery::Failed;
      if (delivery == Delivery::Sent && !mail::SetItemActive(fileName, chained.position, false)) {
        delivery = Delivery::Failed;
      }
      if (delivery == Delivery::Kept) {
        comm::ShowOnlineNote("Topic " + std::to_string(r.topic) + " is closed: " + Described(r) +
                             " stays waiting.");
      }
      if (delivery == Delivery::Failed) {
        comm::ShowOnlineNote("Not sent: " + Described(r) + "; it waits for the next call.");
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

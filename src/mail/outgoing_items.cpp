#include "mail/outgoing_items.h"

#include <functional>

#include "editor/editor_file.h"
#include "mail/address_screens.h"
#include "mail/item_forms.h"
#include "mail/item_store.h"
#include "mail/mail_state.h"
#include "mail/message_base_reader.h"
#include "mail/message_layout.h"
#include "mail/outgoing_file.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

bool StartsWithDigit(const std::string& s) {
  return !s.empty() && s[0] >= '0' && s[0] <= '9';
}

// The copies of a reply to a letter: the addressees collected, at most 60 characters to a
// "*ACC," line.
class CopyCollector {
 public:
  explicit CopyCollector(editor::EditorText& text) : text_(text) {}
  void Add(const std::string& address) {
    if (address.size() + cc_.size() + 1 > kAddressFieldLength) Flush();
    if (!cc_.empty()) cc_ += ",";
    cc_ = (cc_ + address).substr(0, kAddressFieldLength);
  }
  void Flush() {
    if (cc_.empty()) return;
    editor::AppendTextLine(text_, "*ACC," + cc_);
    cc_.clear();
  }

 private:
  editor::EditorText& text_;
  std::string cc_;
};

// A reply to a letter goes to its sender, with copies to every other addressee except the user;
// it carries the letter's item number and subject.
void TakeLetterHeader(OutgoingItem& item, editor::EditorText& text) {
  const int32_t end = state.CurrentMessageEnd;
  CopyCollector copies(text);
  for (int32_t k = state.CurrentMessageStart; k < end; ++k) {
    std::string rest = MessageLine(k);
    const std::string word = ui::NextWord(rest);
    if (word == "Item" && item.itemNumber.empty() && StartsWithDigit(rest)) {
      item.itemNumber = ui::NextWord(rest).substr(0, kItemNumberFieldLength);
    } else if (word == "From:") {
      item.toAddress = ui::NextWord(rest).substr(0, kAddressFieldLength);
    } else if (word == "Sub:") {
      item.subject = rest.substr(0, kSubjectLength);
    } else if (word == "To:" || word == "cc:") {
      // One address a line up to an empty line, and never past the letter's end.
      std::string address = ui::NextWord(rest);
      for (;;) {
        if (address != settings::Config.MailAddress && address != item.toAddress) {
          copies.Add(address);
        }
        if (k + 1 >= end) break;
        std::string line = MessageLine(k + 1);
        if (line.empty()) break;
        ++k;
        address = ui::NextWord(line);
      }
      ++k;
    }
  }
  copies.Flush();
}

}  // namespace

bool StoreThroughForm(OutgoingItem& item, const std::function<bool()>& form,
                      const std::function<std::string()>& textBytes, int64_t& position) {
  const std::string fileName = OutgoingItemsFile();
  while (form()) {
    AppendResult result = AppendItem(item, textBytes(), fileName, position);
    if (result == AppendResult::Damaged) {
      // A damaged file is made whole, and then takes the item.
      OutgoingChain chain;
      LoadOutgoingChain(fileName, chain);
      ui::MessageBox(RepairOutgoingItems(fileName, chain));
      if (!chain.damaged) result = AppendItem(item, textBytes(), fileName, position);
    }
    if (result == AppendResult::Appended) {
      settings::CurrentEntry().ActivityFlags[settings::kOutgoingFlag] = true;
      return true;
    }
    if (ui::state.ExitRequested) return false;
    // A file that stayed damaged was told of above.
    if (result != AppendResult::Damaged) {
      ui::MessageBox("The item could not be written to " + fileName + ".");
    }
  }
  return false;
}

void NewItem(bool isMail, bool isNewTopic, int16_t category, int16_t topic, bool isLibrary) {
  OutgoingItem item;
  item.isMail = isMail;
  item.isNewTopic = isNewTopic;
  item.category = category;
  item.topic = topic;
  item.isLibrary = isLibrary;
  item.mailOnly = isMail;
  editor::EditorText text;
  editor::LoadText(text, "");
  if (state.CurrentMessageStart != 0) {
    if (isMail) {
      TakeLetterHeader(item, text);
    } else {
      std::string name;
      FindAuthor(ReaderMode::BulletinBoard, state.CurrentMessageStart, state.CurrentMessageEnd,
                 item.toAddress, name);
      item.toAddress = item.toAddress.substr(0, kAddressFieldLength);
    }
  }
  item.firstTo = item.toAddress;
  item.firstSubject = item.subject;
  int64_t position;
  StoreThroughForm(
      item, [&] { return ItemForm(item, text); },
      [&] { return editor::TextFileBytes(text, false); }, position);
}

void ForwardLetter() {
  int32_t k = state.CurrentMessageStart;
  std::string rest;
  bool found = false;
  while (k < state.CurrentMessageEnd && !found) {
    rest = MessageLine(k);
    found = ui::NextWord(rest) == "Item" && StartsWithDigit(rest);
    ++k;
  }
  // An "Item" line on the letter's last line is not used.
  if (!found || k == state.CurrentMessageEnd) return;
  OutgoingItem item;
  item.itemNumber = ui::NextWord(rest).substr(0, kItemNumberFieldLength);
  const int kept = settings::state.CurrentGuildHouse;
  settings::state.CurrentGuildHouse = settings::kMailEntry;
  int64_t position;
  StoreThroughForm(
      item, [&] { return ForwardForm(item); }, [] { return std::string(); }, position);
  settings::state.CurrentGuildHouse = kept;
}

void ForwardByMail() {
  OutgoingItem item;
  item.isMail = true;
  item.mailOnly = true;
  // The message's lines, each ending in a blank; a paragraph marker after its first line and
  // after every line that begins with a blank. A line beginning with "*" would be a command to
  // the service's editor (as "*ACC," adds copies): it goes with a blank in front.
  auto messageText = [] {
    std::string bytes;
    for (int32_t k = state.CurrentMessageStart; k < state.CurrentMessageEnd; ++k) {
      const std::string line = MessageLine(k);
      bytes += (line.starts_with("*") ? " " : "") + line + " \r\n";
      if (k == state.CurrentMessageStart || line.starts_with(" ")) bytes += "\x14\r\n";
    }
    return bytes;
  };
  int64_t position;
  StoreThroughForm(
      item,
      [&] {
        if (!ForwardForm(item)) return false;
        item.isForward = false;
        return true;
      },
      messageText, position);
}

}  // namespace quillon::mail

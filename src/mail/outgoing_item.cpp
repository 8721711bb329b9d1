/*
 * Converts OutgoingItem records to and from their fixed record layout and walks the chain of
 * records in a whole .REP file. EncodeOutgoingItem and DecodeOutgoingItem handle the same fields
 * in the same order, so the two must change together. KindOf classifies an item by its flags.
 * ReadOutgoingChain starts at byte 0, decodes each record, and follows nextItem until a zero link
 * ends the chain or a short record or bad link marks it damaged.
 */
#include "mail/outgoing_item.h"

#include "ui/record_codec.h"

namespace quillon::mail {

// The checks run in priority order, so an item with several flags takes the first that matches;
// for example, isForward and isMail both true give Forward. A library item with topic 0 is an
// upload, and any other topic is a search.
ItemKind KindOf(const OutgoingItem& item) {
  if (item.isForward) return ItemKind::Forward;
  if (item.isMail) return ItemKind::Letter;
  if (item.isNewTopic) return ItemKind::NewTopic;
  if (item.isLibrary) return item.topic == 0 ? ItemKind::Upload : ItemKind::LibrarySearch;
  return ItemKind::BoardReply;
}

std::string EncodeOutgoingItem(const OutgoingItem& item) {
  ui::RecordWriter out;
  // The flags fold into one byte: an inactive item gives 0 whatever inDoubt holds, and an active
  // one gives 2 when in doubt, otherwise 1.
  ItemState state = !item.active   ? ItemState::kDone
                    : item.inDoubt ? ItemState::kInDoubt
                                   : ItemState::kWaiting;
  out.U8(static_cast<uint8_t>(state));
  out.I32(item.nextItem);
  // The handle is stored as exactly kTextHandleSize bytes, cut or padded with zeros.
  std::string handle = item.text.substr(0, kTextHandleSize);
  handle.resize(kTextHandleSize, '\0');
  for (char c : handle) out.Char(c);
  out.Bool(item.isMail);
  out.Bool(item.isNewTopic);
  out.Bool(item.isLibrary);
  out.FixedString(item.toAddress, kAddressFieldLength);
  out.FixedString(item.firstTo, kAddressFieldLength);
  out.FixedString(item.ccList, kAddressFieldLength);
  out.FixedString(item.subject, kSubjectLength);
  out.FixedString(item.firstSubject, kSubjectLength);
  out.I16(item.category);
  out.I16(item.topic);
  out.FixedString(item.fileName, kAddressFieldLength);
  out.FixedString(item.itemNumber, kItemNumberFieldLength);
  out.Bool(item.isForward);
  out.Bool(item.mailOnly);
  out.FixedString(item.topicName, kTopicNameFieldLength);
  return out.Bytes();
}

OutgoingItem DecodeOutgoingItem(std::string_view bytes) {
  // Short input is padded with zeros to a full record, so the reader never runs past the data; a
  // cut-off record decodes with empty or zero trailing fields.
  std::string whole(bytes.substr(0, kOutgoingItemSize));
  whole.resize(kOutgoingItemSize, '\0');
  ui::RecordReader in(whole);
  OutgoingItem item;
  const uint8_t state = in.U8();
  // Any non-zero byte reads as active, but only 2 reads as in doubt; for example, a byte of 3
  // decodes as active and waiting.
  item.active = state != 0;
  item.inDoubt = state == static_cast<uint8_t>(ItemState::kInDoubt);
  item.nextItem = in.I32();
  item.text.clear();
  // Read byte by byte with zeros included, so the handle keeps all kTextHandleSize characters.
  for (size_t i = 0; i < kTextHandleSize; ++i) item.text += in.Char();
  item.isMail = in.Bool();
  item.isNewTopic = in.Bool();
  item.isLibrary = in.Bool();
  item.toAddress = in.FixedString(kAddressFieldLength, kAddressFieldLength);
  item.firstTo = in.FixedString(kAddressFieldLength, kAddressFieldLength);
  item.ccList = in.FixedString(kAddressFieldLength, kAddressFieldLength);
  item.subject = in.FixedString(kSubjectLength, kSubjectLength);
  item.firstSubject = in.FixedString(kSubjectLength, kSubjectLength);
  item.category = in.I16();
  item.topic = in.I16();
  item.fileName = in.FixedString(kAddressFieldLength, kAddressFieldLength);
  item.itemNumber = in.FixedString(kItemNumberFieldLength, kItemNumberFieldLength);
  item.isForward = in.Bool();
  item.mailOnly = in.Bool();
  item.topicName = in.FixedString(kTopicNameFieldLength, kTopicNameFieldLength);
  return item;
}

// A linear search over the items. The returned pointer points into items and stays valid only
// while that vector is unchanged.
const ChainItem* OutgoingChain::At(int64_t position) const {
  for (const ChainItem& item : items) {
    if (item.position == position) return &item;
  }
  return nullptr;
}

OutgoingChain ReadOutgoingChain(std::string_view bytes) {
  OutgoingChain chain;
  // size is set from the input first, so even an empty or damaged chain reports the file's length.
  chain.size = static_cast<int64_t>(bytes.size());
  if (bytes.empty()) return chain;
  const auto recordSize = static_cast<int64_t>(kOutgoingItemSize);
  int64_t position = 0;
  for (;;) {
    // For example, in a 500-byte file a record starting at 300 fails here, since 300 + 396 > 500.
    if (position + recordSize > chain.size) {
      chain.damaged = true;  // a record cut short
      return chain;
    }
    OutgoingItem record =
        DecodeOutgoingItem(bytes.substr(static_cast<size_t>(position), kOutgoingItemSize));
    const int64_t next = record.nextItem;
    if (next == 0) {
      // The last item's text runs to the end of the file.
      chain.items.push_back({position, std::move(record), chain.size});
      return chain;
    }
    // Records only ever follow their predecessors' texts: a pointer that does not lead forwards
    // past the record, or leads past the file, is damage (a loop can only be made of a
    // backward pointer). A record cut short at the pointer is found on the next turn; the
    // text before it is whole.
    if (next < position + recordSize || next > chain.size) {
      chain.damaged = true;
      return chain;
    }
    // Each listed item's text ends where the next record begins; for example, a record at 0 with
    // nextItem 500 has text from 396 to 500. A link equal to position + 396 gives an item with
    // empty text.
    chain.items.push_back({position, std::move(record), next});
    position = next;
  }
}

}  // namespace quillon::mail

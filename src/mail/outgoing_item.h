// The outgoing-items file <WorkFileBase>.REP ("MAIL.REP" for the Mail section): a chain of
// items, each a 396-byte OutgoingItem record followed by the item's text, which runs to the next
// record (nextItem) or, for the last item, to the end of the file. The codec of the record and
// the walk of the chain; pure, no files, no screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::mail {

inline constexpr size_t kOutgoingItemSize = 396;
inline constexpr size_t kTextHandleSize = 26;
inline constexpr size_t kAddressFieldLength = 60;  // toAddress, firstTo, ccList, fileName
inline constexpr size_t kSubjectLength = 30;       // subject, firstSubject
inline constexpr size_t kItemNumberFieldLength = 9;
inline constexpr size_t kTopicNameFieldLength = 39;
// Offsets of the fields a list changes in place.
inline constexpr int64_t kActiveOffset = 0;
inline constexpr int64_t kNextItemOffset = 1;

// The byte of the active flag: 0 done (sent or deleted), 1 waiting, and 2 waiting but in
// doubt: it went out, and the call was lost before the service's answer, so the service may
// hold it already. Any byte but 0 reads as active, so that another reader of the file still
// takes an item in doubt for one waiting.
enum class ItemState : uint8_t { kDone = 0, kWaiting = 1, kInDoubt = 2 };

struct OutgoingItem {
  bool active = false;
  bool inDoubt = false;  // an active item whose flag byte is 2
  int32_t nextItem = 0;
  // The editor's handle of the text while the item was composed: meaningless when read back,
  // kept as stored.
  std::string text = std::string(kTextHandleSize, '\0');
  bool isMail = false;
  bool isNewTopic = false;
  bool isLibrary = false;
  std::string toAddress;
  std::string firstTo;
  std::string ccList;
  std::string subject;
  std::string firstSubject;
  int16_t category = 0;
  int16_t topic = 0;
  std::string fileName;
  std::string itemNumber;
  bool isForward = false;
  bool mailOnly = false;
  std::string topicName;

  bool operator==(const OutgoingItem&) const = default;
};

// The kinds of item, tested in this order: forward, letter, new topic, upload, search, reply.
enum class ItemKind { Forward, Letter, NewTopic, Upload, LibrarySearch, BoardReply };
ItemKind KindOf(const OutgoingItem& item);

// The 396 bytes; a string longer than its field is cut, unused places are zero.
std::string EncodeOutgoingItem(const OutgoingItem& item);
// The fields of 396 bytes (missing bytes read as zero); a non-zero flag byte reads as true, and
// an active flag of 2 as in doubt.
OutgoingItem DecodeOutgoingItem(std::string_view bytes);

// One whole item of a chain: where its record lies and where its text runs.
struct ChainItem {
  int64_t position = 0;  // the record's byte position
  OutgoingItem record;
  int64_t TextStart() const { return position + static_cast<int64_t>(kOutgoingItemSize); }
  int64_t textEnd = 0;  // exclusive
};

// The items of a file, in chain order. A file is damaged when a record is cut short or a
// nextItem leads backwards, into the record before it, past the end of the file, or round a
// loop: the items before that point are whole and listed, the rest is not.
struct OutgoingChain {
  std::vector<ChainItem> items;
  bool damaged = false;
  int64_t size = 0;  // of the file

  // The item whose record lies at position, or nullptr.
  const ChainItem* At(int64_t position) const;
};

// Walks the chain of a whole file. An empty file holds no items and is not damaged.
OutgoingChain ReadOutgoingChain(std::string_view bytes);

}  // namespace quillon::mail

/*
 * Encodes and decodes the topic list file and reads it back while setting aside damaged parts. The
 * header is 30 category slots of 68 bytes, each a length byte and up to 67 characters. After it
 * come 45-byte topic records. ReadTopicListFile decodes the header and clears each name whose slot
 * fails IsPlainName. It keeps each record that passes PassesTopicRecordChecks and sorts strictly
 * after the last one kept, and it can sum up what it dropped in one text. WriteTopicListFile
 * encodes names and records with EncodeTopicList and writes them through a temporary file.
 */
#include "board/topic_list_file.h"

#include "platform/dos_files.h"
#include "ui/record_codec.h"
#include "ui/text_utils.h"

namespace quillon::board {
namespace {

// A length-prefixed name slot whose length fits the slot and whose characters hold no control
// character.
bool IsPlainName(std::string_view slot) {
  if (slot.empty()) return false;
  const size_t length = static_cast<uint8_t>(slot[0]);
  // The length byte must fit inside the slot: a 40-byte name slot holding length 39 passes (40 ≤
  // 40), while length 40 fails (41 > 40).
  if (length + 1 > slot.size()) return false;
  for (char c : slot.substr(1, length)) {
    // Bytes below 0x20 and 0x7F reject the name; each byte is compared unsigned, so characters
    // from 0x80 up pass.
    if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

bool SortsBefore(const TopicRecord& record, int category, int topic) {
  // Strict: a record with the same pair does not sort before it, so the reader drops a repeated
  // (category, topic) as out of order.
  return record.category < category || (record.category == category && record.topic < topic);
}

bool SameTopic(const TopicRecord& record, int category, int topic) {
  return record.category == category && record.topic == topic;
}

bool IsCategoryNumber(int32_t number) {
  return number >= 1 && number <= kCategoryCount;
}

std::string EncodeCategoryNames(const CategoryNameTable& names) {
  ui::RecordWriter out;
  // Slot k goes at offset (k − 1) × 68, the same offset ReadTopicListFile checks for damaged
  // names.
  for (int k = 1; k <= kCategoryCount; ++k) {
    out.FixedString(names[static_cast<size_t>(k)], kCategoryNameLength);
  }
  return out.Bytes();
}

CategoryNameTable DecodeCategoryNames(std::string_view header) {
  CategoryNameTable names;
  ui::RecordReader in(header);
  for (int k = 1; k <= kCategoryCount; ++k) {
    names[static_cast<size_t>(k)] = in.FixedString(kCategoryNameLength, kCategoryNameLength);
  }
  return names;
}

std::string EncodeTopicRecord(const TopicRecord& record) {
  ui::RecordWriter out;
  // The field order must match DecodeTopicRecord byte for byte: the 40-byte name slot, category,
  // topic, closed flag, then mark, which make 45.
  out.FixedString(record.name, kTopicNameLength);
  out.U8(record.category);
  out.U16(record.topic);
  out.U8(record.closed);
  out.Char(record.usualMark);
  return out.Bytes();
}

TopicRecord DecodeTopicRecord(std::string_view bytes) {
  ui::RecordReader in(bytes);
  TopicRecord record;
  record.name = in.FixedString(kTopicNameLength, kTopicNameLength);
  record.category = in.U8();
  record.topic = in.U16();
  record.closed = in.U8();
  record.usualMark = in.Char();
  return record;
}

std::string EncodeTopicList(const CategoryNameTable& names,
                            const std::vector<TopicRecord>& records) {
  std::string bytes = EncodeCategoryNames(names);
  bytes.reserve(bytes.size() + records.size() * kTopicRecordSize);
  for (const TopicRecord& record : records) bytes += EncodeTopicRecord(record);
  return bytes;
}

bool PassesTopicRecordChecks(std::string_view bytes) {
  if (bytes.size() < kTopicRecordSize) return false;
  const TopicRecord record = DecodeTopicRecord(bytes);
  // The name is checked on its raw 40-byte slot, length byte included; the other checks use the
  // decoded fields.
  return IsPlainName(bytes.substr(0, kTopicNameLength + 1)) && IsCategoryNumber(record.category) &&
         record.topic != 0 && record.closed <= 1 &&
         (record.usualMark == kNoUsualMark || record.usualMark == kUsuallyIgnored ||
          record.usualMark == kUsuallyReadNew);
}

int ReadTopicListFile(const std::string& name, CategoryNameTable& names,
                      std::vector<TopicRecord>& records, std::string* problem) {
  std::string bytes;
  // A read error returns before names or records are touched, so the caller's tables keep what
  // they held.
  if (int error = platform::dos::ReadWholeFile(name, bytes)) return error;
  const std::string_view all(bytes);
  names = DecodeCategoryNames(all.substr(0, kTopicListHeaderSize));
  int32_t damagedNames = 0;
  for (int k = 1; k <= kCategoryCount; ++k) {
    const size_t at = static_cast<size_t>(k - 1) * kCategorySlotSize;
    // A slot past the end of a short file is not counted as damaged; its name stays as
    // DecodeCategoryNames gave it.
    if (at >= bytes.size() || IsPlainName(all.substr(at, kCategorySlotSize))) continue;
    names[static_cast<size_t>(k)].clear();
    ++damagedNames;
  }
  records.clear();
  // Only whole records count: a file of 2040 + 100 bytes holds 2 records and leaves 10 stray
  // bytes.
  size_t count = bytes.size() < kTopicListHeaderSize
                     ? 0
                     : (bytes.size() - kTopicListHeaderSize) / kTopicRecordSize;
  records.reserve(count);
  int32_t damagedRecords = 0;
  for (size_t i = 0; i < count; ++i) {
    std::string_view record =
        all.substr(kTopicListHeaderSize + i * kTopicRecordSize, kTopicRecordSize);
    TopicRecord topic = DecodeTopicRecord(record);
    // With (3,5) kept, a following (3,5) or (2,9) is dropped and counted, and a later (3,6) is
    // still taken, because it follows (3,5).
    if (!PassesTopicRecordChecks(record) ||
        (!records.empty() && !SortsBefore(records.back(), topic.category, topic.topic))) {
      ++damagedRecords;
      continue;
    }
    records.push_back(std::move(topic));
  }
  // Without a problem text the damage is still left out of the tables, only not described.
  if (problem == nullptr) return platform::dos::kOk;
  std::vector<std::string> faults;
  if (bytes.size() < kTopicListHeaderSize) {
    faults.push_back("its header is cut short");
  } else if (size_t stray = (bytes.size() - kTopicListHeaderSize) % kTopicRecordSize) {
    faults.push_back("it ends in " +
                     ui::Counted(static_cast<int64_t>(stray), "stray byte", "stray bytes"));
  }
  if (damagedNames > 0) {
    faults.push_back(ui::Counted(damagedNames, "category name is", "category names are") +
                     " not used");
  }
  if (damagedRecords > 0) {
    faults.push_back(ui::Counted(damagedRecords, "topic fails the checks and is",
                                 "topics fail the checks and are") +
                     " not used");
  }
  problem->clear();
  // The faults are joined with "; ", so an undamaged file leaves the text empty.
  for (const std::string& fault : faults) *problem += (problem->empty() ? "" : "; ") + fault;
  return platform::dos::kOk;
}

int WriteTopicListFile(const std::string& tempName, const std::string& name,
                       const CategoryNameTable& names, const std::vector<TopicRecord>& records) {
  return platform::dos::WriteWholeFileThrough(tempName, name, EncodeTopicList(names, records));
}

}  // namespace quillon::board

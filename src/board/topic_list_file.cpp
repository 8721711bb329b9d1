#include "board/topic_list_file.h"

#include "platform/dos_files.h"
#include "ui/record_codec.h"

namespace quillon::board {

bool SortsBefore(const TopicRecord& record, int category, int topic) {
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

int ReadTopicListFile(const std::string& name, CategoryNameTable& names,
                      std::vector<TopicRecord>& records) {
  std::string bytes;
  if (int error = platform::dos::ReadWholeFile(name, bytes)) return error;
  names = DecodeCategoryNames(std::string_view(bytes).substr(0, kTopicListHeaderSize));
  records.clear();
  size_t count = bytes.size() < kTopicListHeaderSize
                     ? 0
                     : (bytes.size() - kTopicListHeaderSize) / kTopicRecordSize;
  records.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    size_t at = kTopicListHeaderSize + i * kTopicRecordSize;
    records.push_back(DecodeTopicRecord(std::string_view(bytes).substr(at, kTopicRecordSize)));
  }
  return platform::dos::kOk;
}

int WriteTopicListFile(const std::string& tempName, const std::string& name,
                       const CategoryNameTable& names, const std::vector<TopicRecord>& records) {
  return platform::dos::WriteWholeFileThrough(tempName, name, EncodeTopicList(names, records));
}

}  // namespace quillon::board

#include "board/topic_marks_file.h"

#include "settings/guildhouse_table.h"
#include "ui/record_codec.h"

namespace quillon::board {

std::string EncodeTopicMarks(const std::vector<TopicMarkRecord>& records) {
  ui::RecordWriter out;
  for (const TopicMarkRecord& record : records) {
    out.U8(record.category);
    out.U16(record.topic);
    out.U16(record.newCount);
    out.FixedString(record.mark, kMarkTextLength);
  }
  return out.Bytes();
}

std::vector<TopicMarkRecord> DecodeTopicMarks(std::string_view bytes) {
  std::vector<TopicMarkRecord> records;
  for (size_t at = 0; at + kTopicMarkRecordSize <= bytes.size(); at += kTopicMarkRecordSize) {
    ui::RecordReader in(bytes.substr(at, kTopicMarkRecordSize));
    TopicMarkRecord record;
    record.category = in.U8();
    record.topic = in.U16();
    record.newCount = in.U16();
    record.mark = in.FixedString(kMarkTextLength, kMarkTextLength);
    records.push_back(record);
  }
  return records;
}

std::string TopicMarkFileName() {
  return settings::CurrentWorkFile(".TMK");
}

namespace dos = platform::dos;

int ReadTopicMark(dos::DosFile& file, int32_t n, TopicMarkRecord& record) {
  if (n < 1) return dos::kReadFault;
  char bytes[kTopicMarkRecordSize];
  size_t got = 0;
  int error = file.Seek(int64_t{n - 1} * kTopicMarkRecordSize);
  if (error == dos::kOk) error = file.Read(bytes, sizeof bytes, got);
  if (error != dos::kOk) return error;
  if (got != sizeof bytes) return dos::kReadFault;
  record = DecodeTopicMarks(std::string_view(bytes, sizeof bytes)).front();
  return dos::kOk;
}

int WriteTopicMark(dos::DosFile& file, int32_t n, const TopicMarkRecord& record) {
  if (n < 1) return dos::kDiskFull;
  const std::string bytes = EncodeTopicMarks({record});
  int error = file.Seek(int64_t{n - 1} * kTopicMarkRecordSize);
  if (error == dos::kOk) error = file.Write(bytes.data(), bytes.size());
  if (error == dos::kOk) error = file.Flush();
  return error;
}

}  // namespace quillon::board

/*
 * Reads, writes and checks the 22-byte records of the topic mark file. The codec lays out each
 * record as a category byte, the topic and the new-message count as 16-bit fields, then the mark
 * as a fixed string of 16 characters whose length byte sits at offset 5. ReadTopicMark and
 * WriteTopicMark seek to one 1-based record and go through the same codec. CheckTopicMarkFile
 * reads the whole file, keeps the records that pass PassesTopicMarkChecks, and rewrites the file
 * only when something was dropped.
 */
#include "board/topic_marks_file.h"

#include "board/topic_list_file.h"
#include "board/topic_mark_texts.h"
#include "settings/guildhouse_table.h"
#include "ui/record_codec.h"
#include "ui/text_utils.h"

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
  // A trailing partial record is skipped; empty bytes give an empty vector.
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
  // Record n starts at byte (n - 1) * 22, so record 3 starts at byte 44. The 64-bit product cannot
  // overflow for any int32_t n.
  if (n < 1) return dos::kReadFault;
  char bytes[kTopicMarkRecordSize];
  size_t got = 0;
  int error = file.Seek(int64_t{n - 1} * kTopicMarkRecordSize);
  if (error == dos::kOk) error = file.Read(bytes, sizeof bytes, got);
  if (error != dos::kOk) return error;
  // Reading at or past the end of the file yields fewer bytes and so kReadFault.
  if (got != sizeof bytes) return dos::kReadFault;
  // Exactly 22 bytes decode to one record, so front() always has an element.
  record = DecodeTopicMarks(std::string_view(bytes, sizeof bytes)).front();
  return dos::kOk;
}

int WriteTopicMark(dos::DosFile& file, int32_t n, const TopicMarkRecord& record) {
  // An n below 1 returns an error before any seek or write.
  if (n < 1) return dos::kDiskFull;
  const std::string bytes = EncodeTopicMarks({record});
  int error = file.Seek(int64_t{n - 1} * kTopicMarkRecordSize);
  if (error == dos::kOk) error = file.Write(bytes.data(), bytes.size());
  // The flush follows each single-record write, so the record is on disk when this returns.
  if (error == dos::kOk) error = file.Flush();
  return error;
}

bool PassesTopicMarkChecks(std::string_view bytes) {
  if (bytes.size() < kTopicMarkRecordSize) return false;
  // The length byte at offset 5, after the category and the two 16-bit fields, is checked on the
  // raw bytes before the record is decoded.
  const auto length = static_cast<uint8_t>(bytes[5]);
  if (length > kMarkTextLength) return false;
  const TopicMarkRecord record = DecodeTopicMarks(bytes.substr(0, kTopicMarkRecordSize)).front();
  // A category-start record (topic 0) needs only a valid category; its mark is not checked.
  return IsCategoryNumber(record.category) && (record.topic == 0 || IsTopicMark(record.mark));
}

std::string CheckTopicMarkFile() {
  // The file is written whole beside its place first.
  constexpr const char* kTempFile = "_TEMP_.$$$";
  std::string bytes;
  // A missing or unreadable file returns "" and nothing is changed.
  if (dos::ReadWholeFile(TopicMarkFileName(), bytes) != dos::kOk) return {};
  std::string kept;
  int64_t damaged = 0;
  size_t at = 0;
  for (; at + kTopicMarkRecordSize <= bytes.size(); at += kTopicMarkRecordSize) {
    std::string_view record = std::string_view(bytes).substr(at, kTopicMarkRecordSize);
    if (PassesTopicMarkChecks(record)) {
      kept += record;
    } else {
      ++damaged;
    }
  }
  // Leftover bytes count as one more damaged mark. They are dropped, because kept holds only whole
  // records.
  if (at < bytes.size()) ++damaged;  // a record cut short
  if (damaged == 0) return {};
  // The kept records, possibly none, replace the file by way of _TEMP_.$$$.
  dos::WriteWholeFileThrough(kTempFile, TopicMarkFileName(), kept);
  return ui::Counted(damaged, "mark fails the checks and was", "marks fail the checks and were") +
         " dropped";
}

}  // namespace quillon::board

/*
 * Reads and writes the records of the three file mark work files on files already open: each
 * access seeks to a byte offset and reads or writes a fixed count of bytes through ReadAt and
 * WriteAt. The offset comes from a 1-based record number, as (n-1) times the record size, or from
 * a stored text offset. Mark records and mark texts go through the ui record codec, free-form
 * records through the file record codec. Texts and free-form records are only appended, while mark
 * records are written in place or extended past the end.
 */
#include "library/file_mark_files.h"

#include <algorithm>

#include "ui/record_codec.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;

// The length must fit the single length byte that ReadMarkText reads back, so EncodeMarkText cuts
// anything longer.
constexpr size_t kMaxMarkText = 255;

// Reads size bytes at offset; false unless all of them were there.
bool ReadAt(dos::DosFile& file, int64_t offset, std::string& bytes, size_t size) {
  bytes.assign(size, '\0');
  size_t got = 0;
  // got is compared as well as the result, so a record cut short at the end of the file counts as
  // unreadable.
  return file.Seek(offset) == dos::kOk && file.Read(bytes.data(), size, got) == dos::kOk &&
         got == size;
}

int WriteAt(dos::DosFile& file, int64_t offset, const std::string& bytes) {
  if (int error = file.Seek(offset); error != dos::kOk) return error;
  return file.Write(bytes.data(), bytes.size());
}

}  // namespace

std::string EncodeFileMark(const FileMarkRecord& record) {
  ui::RecordWriter out;
  out.I16(record.fileRef);
  out.I32(record.markRef);
  return out.Bytes();
}

FileMarkRecord DecodeFileMark(std::string_view bytes) {
  ui::RecordReader in(bytes);
  FileMarkRecord record;
  record.fileRef = in.I16();
  record.markRef = in.I32();
  return record;
}

std::string EncodeMarkText(std::string_view text) {
  ui::RecordWriter out;
  out.String(text.substr(0, kMaxMarkText));
  return out.Bytes();
}

int32_t RecordCount(const dos::DosFile& file, size_t recordSize) {
  int64_t size = file.Size();
  // A trailing partial record is not counted: a 20-byte .FMK file holds 3 records; a failed size
  // query gives 0.
  if (size <= 0) return 0;
  return static_cast<int32_t>(
      std::min<int64_t>(size / static_cast<int64_t>(recordSize), INT32_MAX));
}

bool ReadFileMark(dos::DosFile& marks, int32_t n, FileMarkRecord& record) {
  std::string bytes;
  // Record n starts at (n-1)*6, so n = 3 reads bytes 12 to 17.
  if (n < 1 || !ReadAt(marks, int64_t{n - 1} * kFileMarkRecordSize, bytes, kFileMarkRecordSize))
    return false;
  record = DecodeFileMark(bytes);
  return true;
}

int WriteFileMark(dos::DosFile& marks, int32_t n, const FileMarkRecord& record) {
  if (n < 1) return dos::kAccessDenied;
  int32_t count = RecordCount(marks, kFileMarkRecordSize);
  std::string bytes;
  // With 4 records on file and n = 7, records 5 and 6 are filled as {-5, KEEP} and {-6, KEEP}, and
  // one write starts at (min(5,7)-1)*6 = 24. With n = 2 the loop adds nothing, and record 2 alone
  // is written over at offset 6.
  for (int32_t k = count + 1; k < n; ++k) {
    bytes += EncodeFileMark({static_cast<int16_t>(-k), kKeepMark});
  }
  bytes += EncodeFileMark(record);
  return WriteAt(marks, int64_t{std::min(count + 1, n) - 1} * kFileMarkRecordSize, bytes);
}

std::string ReadMarkText(dos::DosFile& texts, int32_t markRef) {
  // A KEEP mark has no stored text, so its word is returned without touching the file.
  if (markRef == kKeepMark) return kKeepText;
  std::string length;
  if (markRef < 0 || !ReadAt(texts, markRef, length, 1)) return {};
  std::string text;
  // The length byte is read unsigned, so a text holds up to 255 characters; a stored length of 0
  // also yields the empty string.
  size_t size = static_cast<uint8_t>(length[0]);
  if (!ReadAt(texts, int64_t{markRef} + 1, text, size)) return {};
  return text;
}

int AppendMarkText(dos::DosFile& texts, std::string_view text, int32_t& offset) {
  int64_t size = texts.Size();
  // The text's start becomes an int32 markRef, so a file larger than INT32_MAX bytes is refused.
  if (size < 0 || size > INT32_MAX) return dos::kAccessDenied;
  offset = static_cast<int32_t>(size);
  return WriteAt(texts, size, EncodeMarkText(text));
}

bool ReadFreeFormRecord(dos::DosFile& records, int32_t n, FileRecord& record) {
  std::string bytes;
  if (n < 1 || !ReadAt(records, int64_t{n - 1} * kFileRecordSize, bytes, kFileRecordSize))
    return false;
  record = DecodeFileRecord(bytes);
  return true;
}

int AppendFreeFormRecord(dos::DosFile& records, const FileRecord& record) {
  int64_t size = records.Size();
  if (size < 0) return dos::kAccessDenied;
  // A record cut short by an earlier failure is written over.
  int64_t end =
      size / static_cast<int64_t>(kFileRecordSize) * static_cast<int64_t>(kFileRecordSize);
  // With 185 bytes on file, end is 180, so the new record covers the 5-byte stub and becomes
  // record 3.
  return WriteAt(records, end, EncodeFileRecord(record));
}

}  // namespace quillon::library

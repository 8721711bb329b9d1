#include "library/file_record.h"

#include "ui/text_utils.h"

namespace quillon::library {

FileRecord::FileRecord() {
  for (size_t f = 0; f < kFieldCount; ++f) Fields[f].assign(kFileFields[f].length, '\0');
}

void FileRecord::Set(FileField field, std::string_view text, char fill) {
  size_t length = kFileFields[field].length;
  std::string value(text.substr(0, length));
  value.resize(length, fill);
  Fields[field] = std::move(value);
}

size_t FieldOffset(FileField field) {
  size_t offset = 1;
  for (size_t f = 0; f < field; ++f) offset += kFileFields[f].length;
  return offset;
}

std::string EncodeFileRecord(const FileRecord& record) {
  std::string bytes(1, record.DeletionFlag);
  bytes.reserve(kFileRecordSize);
  for (const std::string& field : record.Fields) bytes += field;
  return bytes;
}

FileRecord DecodeFileRecord(std::string_view bytes) {
  FileRecord record;
  std::string whole(bytes.substr(0, kFileRecordSize));
  whole.resize(kFileRecordSize, '\0');
  record.DeletionFlag = whole[0];
  size_t at = 1;
  for (size_t f = 0; f < kFieldCount; ++f) {
    record.Fields[f] = whole.substr(at, kFileFields[f].length);
    at += kFileFields[f].length;
  }
  return record;
}

std::string FieldText(const FileRecord& record, FileField field) {
  return ui::Trim(record[field]);
}

bool FileNumber(const FileRecord& record, int32_t& number) {
  std::string text = FieldText(record, kNumber);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  return ui::DecimalNumber(text, number);
}

}  // namespace quillon::library

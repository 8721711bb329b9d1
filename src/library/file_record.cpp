#include "library/file_record.h"

namespace quillon::library {
namespace {

// The fields after the deletion flag, in record order, with their widths.
template <typename Record, typename Visit>
void ForEachField(Record& record, Visit visit) {
  visit(record.NUMBER, kNumberWidth);
  visit(record.NAME, kNameWidth);
  visit(record.TYPE, kTypeWidth);
  visit(record.UPLOADER, kUploaderWidth);
  visit(record.ULDATE, kUploadDateWidth);
  visit(record.SIZE, kSizeWidth);
  visit(record.DOWNLOADS, kDownloadsWidth);
  visit(record.LIBRARY, kLibraryWidth);
  visit(record.DESC, kDescriptionWidth);
}

}  // namespace

std::string EncodeFileRecord(const FileRecord& record) {
  std::string bytes(1, record.deleted);
  ForEachField(record, [&](const std::string& field, size_t width) {
    std::string value = field.substr(0, width);
    value.resize(width, '\0');
    bytes += value;
  });
  return bytes;
}

FileRecord DecodeFileRecord(std::string_view bytes) {
  std::string whole(bytes.substr(0, kFileRecordSize));
  whole.resize(kFileRecordSize, '\0');
  FileRecord record;
  record.deleted = whole[0];
  size_t at = 1;
  ForEachField(record, [&](std::string& field, size_t width) {
    field = whole.substr(at, width);
    at += width;
  });
  return record;
}

std::string FieldText(std::string_view field) {
  size_t end = field.find_last_not_of(std::string_view(" \0", 2));
  return std::string(end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1));
}

}  // namespace quillon::library

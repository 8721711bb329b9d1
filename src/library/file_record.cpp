/*
 * Converts between the 90-byte stored form of a library file record and FileRecord, and judges
 * whether stored bytes are sound. ForEachField gives encoding, decoding and checking one layout:
 * the flag byte plus widths 5+14+1+13+6+8+4+2+36 make 90.
 */
#include "library/file_record.h"

#include <cstdint>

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

// A number field: blanks (or unused zero bytes) around an optional sign, digits and an optional
// decimal part; or nothing at all.
bool IsNumberField(std::string_view field) {
  const std::string_view padding(" \0", 2);
  size_t first = field.find_first_not_of(padding);
  if (first == std::string_view::npos) return true;
  std::string_view text = field.substr(first, field.find_last_not_of(padding) - first + 1);
  if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
  size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view part = point == std::string_view::npos ? "" : text.substr(point + 1);
  auto digits = [](std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // "12", "-3.5", ".5" and "5." pass. "-" and "." fail because nothing but the sign or point is
  // left, and "1 2" fails on the blank inside.
  return !(whole.empty() && part.empty()) && digits(whole) && digits(part);
}

bool HasControlCharacter(std::string_view field) {
  for (char c : field) {
    auto byte = static_cast<uint8_t>(c);
    // Zero bytes pass because they fill unused places; bytes 0x80 and above pass too.
    if ((byte != 0 && byte < 0x20) || byte == 0x7F) return true;
  }
  return false;
}

}  // namespace

bool PassesRecordChecks(std::string_view bytes, bool freeForm) {
  // Short input fails here, before decoding would read the missing bytes as zero bytes that pass.
  if (bytes.size() < kFileRecordSize) return false;
  const char flag = bytes[0];
  if (flag != ' ' && flag != '*' && !(freeForm && flag == '\0')) return false;
  const FileRecord record = DecodeFileRecord(bytes);
  bool sound = true;
  ForEachField(record, [&sound](const std::string& field, size_t) {
    sound = sound && !HasControlCharacter(field);
  });
  return sound && IsNumberField(record.SIZE) && IsNumberField(record.DOWNLOADS) &&
         IsNumberField(record.LIBRARY);
}

std::string EncodeFileRecord(const FileRecord& record) {
  std::string bytes(1, record.deleted);
  ForEachField(record, [&](const std::string& field, size_t width) {
    std::string value = field.substr(0, width);
    // A NAME of "A.TXT" becomes those 5 bytes and 9 zero bytes, so the output is 90 bytes.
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
  // Leading blanks stay; an all-blank field gives the empty string.
  size_t end = field.find_last_not_of(std::string_view(" \0", 2));
  return std::string(end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1));
}

}  // namespace quillon::library

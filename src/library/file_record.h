// The 90-byte record of a library file, as the file database <WorkFileBase>.DBF (a dBASE III
// table) and the free-form file records <WorkFileBase>.FFM store it: a deletion flag, then
// NUMBER, NAME, TYPE, UPLOADER, ULDATE, SIZE, DOWNLOADS, LIBRARY and DESC. Each field keeps its
// bytes as stored, blanks and zero bytes included. Pure codec; no files, no screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::library {

inline constexpr size_t kFileRecordSize = 90;
inline constexpr size_t kNumberWidth = 5;
inline constexpr size_t kNameWidth = 14;
inline constexpr size_t kTypeWidth = 1;
inline constexpr size_t kUploaderWidth = 13;
inline constexpr size_t kUploadDateWidth = 6;
inline constexpr size_t kSizeWidth = 8;
inline constexpr size_t kDownloadsWidth = 4;
inline constexpr size_t kLibraryWidth = 2;
inline constexpr size_t kDescriptionWidth = 36;

struct FileRecord {
  char deleted = 0;  // a blank for an active database record; 0 in a new free-form record
  std::string NUMBER, NAME, TYPE, UPLOADER, ULDATE, SIZE, DOWNLOADS, LIBRARY, DESC;

  bool operator==(const FileRecord&) const = default;
};

// The 90 bytes; a field shorter than its width is filled with zero bytes, a longer one cut.
std::string EncodeFileRecord(const FileRecord& record);
// The fields of 90 bytes; missing bytes read as zero bytes.
FileRecord DecodeFileRecord(std::string_view bytes);

// A field's text without trailing blanks and zero bytes.
std::string FieldText(std::string_view field);

// True when the 90 bytes of a record pass the format's checks: the deletion flag is a blank or
// "*" (a free-form record may also carry the zero byte a new one starts with), SIZE, DOWNLOADS
// and LIBRARY are blank or a number, and no field holds a control character (zero bytes, which
// fill unused places, excepted).
bool PassesRecordChecks(std::string_view bytes, bool freeForm);

}  // namespace quillon::library

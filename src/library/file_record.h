// One library file as the database <WorkFileBase>.DBF and the free-form file <WorkFileBase>.FFM
// hold it: a 90-byte record of a deletion flag and nine fixed-width text fields. Pure codec and
// the fields' helpers; no files, no screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon::library {

// The fields in record order.
enum FileField : uint8_t {
  kNumber,     // the file's number in the GuildHouse library
  kName,       // file name
  kType,       // file type letter
  kUploader,   // uploader's address
  kUlDate,     // upload date YYMMDD
  kSize,       // size in bytes (numeric)
  kDownloads,  // number of accesses (numeric)
  kLibrary,    // library number within the GuildHouse (numeric)
  kDesc,       // description; bytes after the text are zero
  kFieldCount
};

struct FieldDescriptor {
  const char* name;
  char type;  // 'C' text, 'N' number
  uint8_t length;
};

inline constexpr std::array<FieldDescriptor, kFieldCount> kFileFields = {{
    {"NUMBER", 'C', 5},
    {"NAME", 'C', 14},
    {"TYPE", 'C', 1},
    {"UPLOADER", 'C', 13},
    {"ULDATE", 'C', 6},
    {"SIZE", 'N', 8},
    {"DOWNLOADS", 'N', 4},
    {"LIBRARY", 'N', 2},
    {"DESC", 'C', 36},
}};

inline constexpr size_t kFileRecordSize = 90;
inline constexpr char kActiveRecord = ' ';
inline constexpr char kDeletedRecord = '*';

struct FileRecord {
  char DeletionFlag = kActiveRecord;
  // Each field holds exactly its length in bytes; a fresh record is all zero bytes.
  std::array<std::string, kFieldCount> Fields;

  FileRecord();
  const std::string& operator[](FileField field) const { return Fields[field]; }
  // Stores text in a field, cut to its length and filled up with `fill`.
  void Set(FileField field, std::string_view text, char fill = ' ');

  bool operator==(const FileRecord&) const = default;
};

// Where a field starts in the 90-byte record (after the deletion flag at 0).
size_t FieldOffset(FileField field);

std::string EncodeFileRecord(const FileRecord& record);
FileRecord DecodeFileRecord(std::string_view bytes);  // 90 bytes; missing ones are zero

// A field without the blanks and zero bytes around it.
std::string FieldText(const FileRecord& record, FileField field);
// The NUMBER field as a number; false when it is empty or not a whole number.
bool FileNumber(const FileRecord& record, int32_t& number);

}  // namespace quillon::library

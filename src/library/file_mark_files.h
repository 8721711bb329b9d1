// The three work files of a GuildHouse's file mark list, shared by the file marking screen and
// the off-line reader's library mode:
//   <WorkFileBase>.FMK  6-byte FileMarkRecords {fileRef: int16; markRef: int32}, little-endian;
//   <WorkFileBase>.FMS  the mark texts, each a length byte and its characters, only appended;
//   <WorkFileBase>.FFM  free-form file records, 90 bytes each in the database's record layout.
// Records in and out, field by field, on open files; no screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/file_record.h"
#include "platform/dos_files.h"

namespace quillon::library {

inline constexpr size_t kFileMarkRecordSize = 6;
// markRef of a file marked "KEEP": no text is stored for it.
inline constexpr int32_t kKeepMark = -1;
inline constexpr const char* kKeepText = "KEEP";
inline constexpr const char* kDownloadText = "DOWNLOAD";

struct FileMarkRecord {
  // > 0: a position in the library index; < 0: free-form record -fileRef of the .FFM file.
  int16_t fileRef = 0;
  // kKeepMark, or the offset of the mark text in the .FMS file.
  int32_t markRef = kKeepMark;

  bool operator==(const FileMarkRecord&) const = default;
};

std::string EncodeFileMark(const FileMarkRecord& record);
FileMarkRecord DecodeFileMark(std::string_view bytes);  // 6 bytes
// A mark text as the .FMS file stores it: a length byte and at most 255 characters.
std::string EncodeMarkText(std::string_view text);

// The number of whole records of a file of records of the given size.
int32_t RecordCount(const platform::dos::DosFile& file, size_t recordSize);

// Record n (1-based) of an open .FMK file; false when it cannot be read whole.
bool ReadFileMark(platform::dos::DosFile& marks, int32_t n, FileMarkRecord& record);
// Writes record n (1-based); a record past the end comes after KEEP records for the free-form
// entries in between, so that the list never holds a hole. A DOS error code.
int WriteFileMark(platform::dos::DosFile& marks, int32_t n, const FileMarkRecord& record);

// The mark text at offset markRef of an open .FMS file: "KEEP" for kKeepMark, empty when it
// cannot be read.
std::string ReadMarkText(platform::dos::DosFile& texts, int32_t markRef);
// Appends a mark text at the end of an open .FMS file; offset is where it starts.
int AppendMarkText(platform::dos::DosFile& texts, std::string_view text, int32_t& offset);

// Free-form record n (1-based) of an open .FFM file; false (and the record unchanged) when it
// cannot be read whole.
bool ReadFreeFormRecord(platform::dos::DosFile& records, int32_t n, FileRecord& record);
int AppendFreeFormRecord(platform::dos::DosFile& records, const FileRecord& record);

}  // namespace quillon::library

// The library's file database <WorkFileBase>.DBF: a dBASE III table (version byte 3, no memo)
// of the 90-byte file records, read and written field by field. The program writes a 322-byte
// header (nine field descriptors, then 0x0D and a blank); it also reads tables of the same
// fields that other dBASE programs wrote, whatever their header length, and an end-of-file
// byte 0x1A behind the records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/file_record.h"
#include "platform/dos_files.h"

namespace quillon::library {

inline constexpr uint8_t kDbaseVersion = 3;
inline constexpr uint16_t kDatabaseHeaderLength = 322;
inline constexpr uint8_t kDbaseEndOfFile = 0x1A;
// Record numbers are 16-bit in the order index.
inline constexpr int32_t kMaxDatabaseRecords = 65535;
// The deletion flag of an active record.
inline constexpr char kActiveRecord = ' ';

// The table's fields in record order, as its field descriptors name them.
struct FieldDescriptor {
  const char* name;
  char type;  // 'C' text, 'N' number
  uint8_t length;
  std::string FileRecord::*field;
};

inline constexpr size_t kFieldCount = 9;
inline constexpr std::array<FieldDescriptor, kFieldCount> kFileFields = {{
    {"NUMBER", 'C', kNumberWidth, &FileRecord::NUMBER},
    {"NAME", 'C', kNameWidth, &FileRecord::NAME},
    {"TYPE", 'C', kTypeWidth, &FileRecord::TYPE},
    {"UPLOADER", 'C', kUploaderWidth, &FileRecord::UPLOADER},
    {"ULDATE", 'C', kUploadDateWidth, &FileRecord::ULDATE},
    {"SIZE", 'N', kSizeWidth, &FileRecord::SIZE},
    {"DOWNLOADS", 'N', kDownloadsWidth, &FileRecord::DOWNLOADS},
    {"LIBRARY", 'N', kLibraryWidth, &FileRecord::LIBRARY},
    {"DESC", 'C', kDescriptionWidth, &FileRecord::DESC},
}};

// The NUMBER field as a number; false when it is empty or not a whole number.
bool FileNumber(const FileRecord& record, int32_t& number);

struct DatabaseHeader {
  uint8_t Year = 80;  // year - 1900
  uint8_t Month = 1;
  uint8_t Day = 1;
  uint32_t RecordCount = 0;
  uint16_t HeaderLength = kDatabaseHeaderLength;
};

// The 322-byte header of the program's tables.
std::string EncodeDatabaseHeader(const DatabaseHeader& header);
// Reads a header and checks that the table holds the library's fields (names compared without
// regard to case, types and lengths exact) in 90-byte records. False with the reason when it
// does not.
bool DecodeDatabaseHeader(std::string_view bytes, DatabaseHeader& header, std::string& problem);

// The open database through which ReadFileRecord reads.
struct OpenDatabase {
  platform::dos::DosFile File;
  uint16_t HeaderLength = kDatabaseHeaderLength;
  int32_t RecordCount = 0;  // whole records in the file
  // Whether whole record n (at n - 1) passes the format's checks; one that fails is never used.
  std::vector<bool> Sound;
};

// Opens <WorkFileBase>.DBF of the current GuildHouse (or `name`), reads its header and checks
// its records. 0, or a DOS error code (kFileNotFound for a missing table); a table whose
// header is damaged gives kReadFault with `problem` saying why. A table cut short, one with
// bytes behind its last whole record, or with records that fail the checks opens with
// `problem` saying so.
int OpenFileDatabase(OpenDatabase& db, const std::string& name,
                     platform::dos::DosFile::Access access, std::string& problem);
// Creates an empty table (0 records, dated 80-01-01).
int CreateFileDatabase(const std::string& name);
// Reads record n (1-based); false when it cannot be read or fails the checks (the record is
// then unchanged).
bool ReadDatabaseRecord(OpenDatabase& db, int32_t n, FileRecord& record);
// Appends a record behind the whole records; on a failed write the table is cut back to them.
// 0 or a DOS error code.
int AppendDatabaseRecord(OpenDatabase& db, const FileRecord& record);
// Rewrites the header's date (today) and record count (the whole records in the file).
void UpdateDatabaseHeader(const std::string& name);

}  // namespace quillon::library

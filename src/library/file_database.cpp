/*
 * Reads and writes the library's dBASE III table through a DosFile. OpenFileDatabase checks the
 * header, counts the whole records the file size holds, notes a short table or trailing bytes, and
 * checks every record into Sound. ReadDatabaseRecord refuses records Sound marks as failed.
 * AppendDatabaseRecord writes behind the whole records and extends Sound. The header's count and
 * date stay as they were until UpdateDatabaseHeader rewrites them from the file.
 */
#include "library/file_database.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "ui/record_codec.h"
#include "ui/text_utils.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;

constexpr size_t kPrefixLength = 32;
constexpr size_t kDescriptorLength = 32;
constexpr size_t kFieldNameLength = 11;
constexpr uint8_t kDescriptorEnd = 0x0D;

uint32_t ReadU32(std::string_view bytes, size_t at) {
  ui::RecordReader in(bytes.substr(at, 4));
  return static_cast<uint32_t>(in.I32());
}

uint16_t ReadU16(std::string_view bytes, size_t at) {
  ui::RecordReader in(bytes.substr(at, 2));
  return in.U16();
}

// The whole records behind a header in a file of `size` bytes.
int32_t WholeRecords(int64_t size, uint16_t headerLength) {
  // Example: a 322-byte header in a 500-byte file gives (500 - 322) / 90 = 1 whole record; the
  // last 88 bytes are not counted.
  if (size <= headerLength) return 0;
  return static_cast<int32_t>(
      std::min<int64_t>((size - headerLength) / kFileRecordSize, kMaxDatabaseRecords));
}

// True when the last byte of the file is dBASE's end-of-file mark.
bool EndsWithEndMark(dos::DosFile& file, int64_t size) {
  char last = 0;
  size_t got = 0;
  return file.Seek(size - 1) == dos::kOk && file.Read(&last, 1, got) == dos::kOk && got == 1 &&
         static_cast<uint8_t>(last) == kDbaseEndOfFile;
}

// Checks every whole record of the open table into db.Sound; how many failed.
int32_t CheckRecords(OpenDatabase& db) {
  // Sound is sized before reading, so a failed read leaves every record false and all are counted
  // as damaged.
  db.Sound.assign(static_cast<size_t>(db.RecordCount), false);
  std::string bytes;
  if (db.File.Seek(db.HeaderLength) != dos::kOk || dos::ReadWholeFile(db.File, bytes) != dos::kOk)
    return db.RecordCount;
  int32_t damaged = 0;
  for (size_t n = 0; n < db.Sound.size(); ++n) {
    const size_t at = n * kFileRecordSize;
    db.Sound[n] = at + kFileRecordSize <= bytes.size() &&
                  PassesRecordChecks(std::string_view(bytes).substr(at, kFileRecordSize), false);
    if (!db.Sound[n]) ++damaged;
  }
  return damaged;
}

}  // namespace

std::string EncodeDatabaseHeader(const DatabaseHeader& header) {
  ui::RecordWriter out;
  out.U8(kDbaseVersion);
  out.U8(header.Year);
  out.U8(header.Month);
  out.U8(header.Day);
  out.I32(static_cast<int32_t>(header.RecordCount));
  out.U16(kDatabaseHeaderLength);
  out.U16(kFileRecordSize);
  // 1 + 3 + 4 + 2 + 2 + 20 = 32 prefix bytes. Each descriptor then takes 32 bytes: an 11-byte
  // zero-padded name, the type, 4 zeros, the length, a decimal count of 0 and 14 zeros.
  out.Zeros(20);
  for (const FieldDescriptor& field : kFileFields) {
    std::string name(field.name);
    name.resize(kFieldNameLength, '\0');
    for (char c : name) out.Char(c);
    out.Char(field.type);
    out.Zeros(4);
    out.U8(field.length);
    out.U8(0);
    out.Zeros(14);
  }
  // 32 + 9 * 32 = 320 bytes; the terminator and the blank make the 322 of kDatabaseHeaderLength.
  out.U8(kDescriptorEnd);
  out.Char(' ');
  return out.Bytes();
}

bool DecodeDatabaseHeader(std::string_view bytes, DatabaseHeader& header, std::string& problem) {
  if (bytes.size() < kPrefixLength) {
    problem = "its header is cut short";
    return false;
  }
  if (static_cast<uint8_t>(bytes[0]) != kDbaseVersion) {
    problem = "it is not a dBASE III table";
    return false;
  }
  header.Year = static_cast<uint8_t>(bytes[1]);
  header.Month = static_cast<uint8_t>(bytes[2]);
  header.Day = static_cast<uint8_t>(bytes[3]);
  header.RecordCount = ReadU32(bytes, 4);
  header.HeaderLength = ReadU16(bytes, 8);
  uint16_t recordLength = ReadU16(bytes, 10);
  size_t fieldsEnd = kPrefixLength + kFieldCount * kDescriptorLength;
  // fieldsEnd is 320. The declared length and the bytes read must both go past it, so the
  // terminator at fieldsEnd can be read. A longer header from another program still passes.
  if (header.HeaderLength <= fieldsEnd || bytes.size() <= fieldsEnd) {
    problem = "its header is cut short";
    return false;
  }
  if (recordLength != kFileRecordSize) {
    problem = "its records are not the library's";
    return false;
  }
  for (size_t f = 0; f < kFieldCount; ++f) {
    std::string_view d = bytes.substr(kPrefixLength + f * kDescriptorLength, kDescriptorLength);
    std::string name(d.substr(0, kFieldNameLength));
    // The name stops at its first zero byte, so padding does not take part in the comparison.
    name.resize(std::strlen(name.c_str()));
    // d[11] is the type byte and d[16] the length, as EncodeDatabaseHeader lays them out.
    if (ui::UpperCaseCopy(name) != kFileFields[f].name ||
        ui::UpperCaseCopy(std::string(1, d[11]))[0] != kFileFields[f].type ||
        static_cast<uint8_t>(d[16]) != kFileFields[f].length) {
      problem = "its fields are not the library's";
      return false;
    }
  }
  if (static_cast<uint8_t>(bytes[fieldsEnd]) != kDescriptorEnd) {
    problem = "its fields are not the library's";
    return false;
  }
  return true;
}

int OpenFileDatabase(OpenDatabase& db, const std::string& name, dos::DosFile::Access access,
                     std::string& problem) {
  problem.clear();
  db.File.Close();
  db.RecordCount = 0;
  db.Sound.clear();
  if (int error = db.File.Open(name, access); error != dos::kOk) return error;
  // 354 bytes are read, which covers the descriptors and terminator. A short file gives a smaller
  // got, which DecodeDatabaseHeader reports as cut short.
  std::string bytes(kDatabaseHeaderLength + kDescriptorLength, '\0');
  size_t got = 0;
  DatabaseHeader header;
  if (db.File.Read(bytes.data(), bytes.size(), got) != dos::kOk ||
      !DecodeDatabaseHeader(std::string_view(bytes).substr(0, got), header, problem)) {
    if (problem.empty()) problem = "it cannot be read";
    db.File.Close();
    return dos::kReadFault;
  }
  db.HeaderLength = header.HeaderLength;
  int64_t size = db.File.Size();
  // The count comes from the file size, not the header, so records appended before a header update
  // are still found.
  db.RecordCount = WholeRecords(size, db.HeaderLength);
  int64_t wholeEnd = db.HeaderLength + int64_t{db.RecordCount} * int64_t{kFileRecordSize};
  // Example: the header says 10 but only 7 whole records fit, so the table opens with 7 and says
  // so. A header count below the records found is not reported.
  if (db.RecordCount < static_cast<int64_t>(header.RecordCount)) {
    problem = "it is cut short; its " + ui::IntToText(db.RecordCount) + " whole records are kept";
  } else if ((size > wholeEnd + 1 && db.RecordCount < kMaxDatabaseRecords) ||
             (size == wholeEnd + 1 && !EndsWithEndMark(db.File, size))) {
    problem = "it ends in " + ui::Counted(size - wholeEnd, "stray byte", "stray bytes");
  }
  // Records are checked even when a size problem was already noted; the two notes are joined with
  // "; ".
  int32_t damaged = CheckRecords(db);
  if (damaged > 0) {
    problem +=
        (problem.empty() ? "" : "; ") +
        ui::Counted(damaged, "record fails the checks and is", "records fail the checks and are") +
        " not used";
  }
  return dos::kOk;
}

int CreateFileDatabase(const std::string& name) {
  return dos::WriteWholeFile(name, EncodeDatabaseHeader(DatabaseHeader{}));
}

bool ReadDatabaseRecord(OpenDatabase& db, int32_t n, FileRecord& record) {
  // Rejects numbers outside 1..RecordCount, a closed file and any record whose check failed, so a
  // damaged record is never decoded.
  if (n < 1 || n > db.RecordCount || !db.File.IsOpen() || !db.Sound[static_cast<size_t>(n - 1)])
    return false;
  std::string bytes(kFileRecordSize, '\0');
  size_t got = 0;
  if (db.File.Seek(db.HeaderLength + int64_t{n - 1} * int64_t{kFileRecordSize}) != dos::kOk ||
      db.File.Read(bytes.data(), bytes.size(), got) != dos::kOk || got != kFileRecordSize) {
    return false;
  }
  record = DecodeFileRecord(bytes);
  return true;
}

int AppendDatabaseRecord(OpenDatabase& db, const FileRecord& record) {
  // The cap keeps record numbers within the 16-bit order index, and reaching it is reported as a
  // full disk.
  if (db.RecordCount >= kMaxDatabaseRecords) return dos::kDiskFull;
  // Writing at the end of the whole records overwrites an end mark or stray bytes there.
  int64_t end = db.HeaderLength + int64_t{db.RecordCount} * int64_t{kFileRecordSize};
  std::string bytes = EncodeFileRecord(record);
  int error = db.File.Seek(end);
  if (error == dos::kOk) error = db.File.Write(bytes.data(), bytes.size());
  if (error == dos::kOk) error = db.File.Flush();
  if (error != dos::kOk) {
    // Only whole records stay.
    if (db.File.Seek(end) == dos::kOk) db.File.Truncate();
    return error;
  }
  // The count and Sound grow only after a successful flush, so a failed append leaves them
  // unchanged.
  ++db.RecordCount;
  db.Sound.push_back(true);
  return dos::kOk;
}

void UpdateDatabaseHeader(const std::string& name) {
  OpenDatabase db;
  std::string problem;
  // Reopening recounts the whole records from the file size, and a table that fails to open is
  // left untouched.
  if (OpenFileDatabase(db, name, dos::DosFile::Access::ReadWrite, problem) != dos::kOk) return;
  platform::DosDateTime now = platform::Current().LocalTime();
  ui::RecordWriter out;
  out.U8(static_cast<uint8_t>(std::clamp(now.year - 1900, 0, 255)));
  out.U8(static_cast<uint8_t>(now.month));
  out.U8(static_cast<uint8_t>(now.day));
  out.I32(db.RecordCount);
  // Seeking to 1 skips the version byte. The 7 bytes cover the date and record count, leaving the
  // header and record lengths as they were.
  if (db.File.Seek(1) == dos::kOk) db.File.Write(out.Bytes().data(), out.Bytes().size());
  db.File.Close();
}

bool FileNumber(const FileRecord& record, int32_t& number) {
  std::string text = ui::Trim(record.NUMBER);
  // After trimming, only digits are allowed, so signs and inner blanks fail before DecimalNumber
  // is tried.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  return ui::DecimalNumber(text, number);
}

}  // namespace quillon::library

// The lines of the service's file listings (the library's list of files and the results of a
// search): a file line with the fields in fixed columns, followed by a "Desc:" line.
//
//   columns 1-5 NUMBER, 7-20 NAME, 32 TYPE, 34-46 UPLOADER, 47-52 ULDATE, 53-60 SIZE,
//   64-67 DOWNLOADS, 70-71 LIBRARY
//
// Pure text work; no files, no line.
#pragma once

#include <cstdint>
#include <string>

#include "library/file_record.h"

namespace quillon::library {

inline constexpr int32_t kHighestFileNumber = 32766;

// The line with a "*" in column 6 taken as a blank.
std::string ListingLine(std::string line);
// The first blank-separated word of the line.
std::string FirstListingWord(const std::string& line);
// True when the line's first word is a whole number from 1 to 32766 (in `number`).
bool IsFileLine(const std::string& line, int32_t& number);
// A record from a file line's columns, the deletion flag a blank. Columns beyond a short line
// are blanks; a numeric field whose columns hold anything but a number is left blank, so the
// table stays readable by every dBASE program. DESC is zero bytes.
FileRecord RecordFromFileLine(const std::string& line);
// True when the line is a "Desc:" line; DESC of the record is then the rest of the line after
// "Desc:" and the blanks after it, cut to 36 characters and filled up with zero bytes.
bool TakeDescription(const std::string& line, FileRecord& record);

}  // namespace quillon::library

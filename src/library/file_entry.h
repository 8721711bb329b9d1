// What the file marking screen shows of one entry and how it finds one: the entry's two rows,
// the estimated cost of its download, the search criteria and the download name proposed for
// it. Pure text work on the file records; no files, no screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/file_record.h"

namespace quillon::library {

// The mark text of a file whose long description the next visit captures.
inline constexpr const char* kBrowseText = "BROWSE";

// The estimated cost of downloading the file at the speed of earlier downloads, at the rate
// outside prime time; 0 when the size is not a number or no download has been timed yet.
double DownloadCost(const FileRecord& record);

// The entry's first row: number, name, type, uploader, date, size, accesses, library and, when
// not 0, the cost. Zero bytes of unfilled fields show as blanks.
std::string FileEntryRow(const FileRecord& record, double cost);
// The mark as the second row starts: the first word of the mark text right-aligned in 8
// columns and two blanks.
std::string MarkColumn(const std::string& markText);
// The rest of the second row: "Desc: " and the 36 characters of the description.
std::string DescriptionColumn(const FileRecord& record);

// The criteria of a search in the list; a search with all three left empty does nothing.
inline constexpr int32_t kAnyDaysBack = 1000;  // also what an empty "Days back:" field gives
struct FileSearch {
  std::string Keyword;   // in the name or the description
  std::string Uploader;  // in the uploader's address
  int32_t DaysBack = kAnyDaysBack;

  bool IsEmpty() const { return Keyword.empty() && Uploader.empty() && DaysBack == kAnyDaysBack; }
};

// A search made ready for the records it looks through: a file matches when it meets all
// three criteria, the keyword (upper-cased) in the name or the upper-cased description, the
// uploader (upper-cased) in the first 12 characters of the address, and an upload date no
// older than the days back. A record without a date never matches.
class FileMatcher {
 public:
  FileMatcher(const FileSearch& search, int32_t today);
  // `record`: the 90 bytes of a file record as the database stores it.
  bool Matches(std::string_view record) const;

 private:
  std::string key_, who_;
  int32_t since_;
};

// The local name proposed for a download: the path of a DOWNLOAD mark again; otherwise the
// file's name (which the service sent) as a plain file name in the library directory.
std::string ProposedDownloadPath(const std::string& markText, const FileRecord& record,
                                 const std::string& libraryPath);

}  // namespace quillon::library

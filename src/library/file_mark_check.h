// The file mark list checked against what it names before the marking screen shows it or a
// visit carries it out. A mark whose file is not there (position 0, a position beyond the
// library index, a free-form record missing or failing the format's checks, a record cut short)
// is dropped from the list; a mark whose text in <WorkFileBase>.FMS is neither "BROWSE" nor
// "DOWNLOAD" and a path becomes "KEEP". Either is noted for the user (NoteProblem).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace quillon::library {

// What the check found.
struct FileMarkFaults {
  int32_t Dropped = 0;     // marks that named no file
  int32_t Unreadable = 0;  // mark texts that could not be read: now "KEEP"

  bool Any() const { return Dropped > 0 || Unreadable > 0; }
};

// The list's records that are kept, from the bytes of the three files. `indexCount` is the
// number of files in the library index, or -1 when there is no table to judge the marks of
// database entries by (they are then kept as they are).
std::string CheckedFileMarks(std::string_view marks, std::string_view texts,
                             std::string_view freeForm, int32_t indexCount, FileMarkFaults& faults);

// Checks the open list of the current GuildHouse; a damaged one is replaced, through a
// temporary file beside it, by the records kept, and `marks` opened again on it. `haveTable`:
// the library index stands for an open database.
void CheckFileMarkList(platform::dos::DosFile& marks, platform::dos::DosFile& texts,
                       platform::dos::DosFile& freeForm, bool haveTable);

}  // namespace quillon::library

// The globals of the Software Library subsystem: the order index of the current GuildHouse's
// file database in memory, the two shared open files the file records are read through, and
// the last problem found with the library's files, for the screen that shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/file_database.h"
#include "platform/dos_files.h"
#include "settings/guildhouse_table.h"

namespace quillon::library {

// The operations that fill the file mark list, as FileMarkOrigin records them.
inline constexpr char kCheckOrigin = 'D';
inline constexpr char kMainListOrigin = 'J';
inline constexpr char kFreeFormOrigin = 'F';
inline constexpr char kSearchOrigin = 'S';
inline constexpr char kBrowseOrigin = 'B';

struct State {
  // Record numbers of <WorkFileBase>.DBF in the order the files are shown; position p (1-based)
  // is LibraryIndex[p - 1].
  std::vector<uint16_t> LibraryIndex;
  bool LibraryIndexLoaded = false;

  // The shared file variables of ReadFileRecord and ReadFreeFormRecord.
  OpenDatabase Database;
  platform::dos::DosFile FreeFormFile;

  // What the last operation found damaged in the library's work files, one text for each
  // fault; the screen that runs the operation shows them (TakeNotices).
  std::vector<std::string> Notices;

  int32_t LibraryIndexCount() const { return static_cast<int32_t>(LibraryIndex.size()); }
};

extern State state;

// Resets the state and closes the shared files.
void InitialiseLibrary();

// Keeps a problem an operation finds for the user, once.
void NoteProblem(const std::string& text);
// The problems noted since the last call, oldest first.
std::vector<std::string> TakeNotices();

// Reads record n (1-based) of the shared open database; an error leaves the record unchanged.
void ReadFileRecord(int32_t n, FileRecord& record);

}  // namespace quillon::library

/*
 * Defines the single library state object and its helpers.
 */
#include "library/library_state.h"

#include <algorithm>
#include <utility>

#include "settings/program_state.h"

namespace quillon::library {

State state;

void InitialiseLibrary() {
  // Closes both shared files and empties the index, clearing the loaded flag so that the next
  // LoadLibraryIndex reads the file again.
  state.Database.File.Close();
  state.FreeFormFile.Close();
  state.LibraryIndex.clear();
  state.LibraryIndexLoaded = false;
  state.Database.RecordCount = 0;
  state.Notices.clear();
}

void NoteProblem(const std::string& text) {
  // A text already waiting is ignored, so the same problem is kept once until TakeNotices.
  if (std::find(state.Notices.begin(), state.Notices.end(), text) == state.Notices.end())
    state.Notices.push_back(text);
}

std::vector<std::string> TakeNotices() {
  // Leaves the list empty, so the next caller sees only newer problems.
  return std::exchange(state.Notices, {});
}

void ReadFileRecord(int32_t n, FileRecord& record) {
  ReadDatabaseRecord(state.Database, n, record);
}

}  // namespace quillon::library

#include "library/library_state.h"

#include "settings/program_state.h"

namespace quillon::library {

State state;

void InitialiseLibrary() {
  state.Database.File.Close();
  state.FreeFormFile.Close();
  state.LibraryIndex.clear();
  state.LibraryIndexLoaded = false;
  state.Database.RecordCount = 0;
  state.Notice.clear();
}

void NoteProblem(const std::string& text) {
  if (state.Notice.empty()) state.Notice = text;
}

void ReadFileRecord(int32_t n, FileRecord& record) {
  ReadDatabaseRecord(state.Database, n, record);
}

}  // namespace quillon::library

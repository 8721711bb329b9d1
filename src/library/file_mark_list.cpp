/*
 * Makes the current GuildHouse's .FMK file anew, either with one KEEP mark per library index entry
 * or empty, once ConfirmFileMarkOrigin has settled whether a list from another origin may be
 * replaced.
 */
#include "library/file_mark_list.h"

#include <string>

#include "library/file_mark_files.h"
#include "library/library_index.h"
#include "library/library_state.h"
#include "platform/dos_files.h"
#include "ui/overwrite_marks.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;

}  // namespace

bool ConfirmFileMarkOrigin(char origin) {
  settings::GuildHouseEntry& entry = settings::CurrentEntry();
  // Without an existing .FMK file there is no list to lose, so the origin is taken without asking.
  if (dos::FileExists(settings::CurrentWorkFile(".FMK"))) {
    if (entry.FileMarkOrigin == origin) return true;
    if (!ui::AskToOverwriteMarks("Files", entry.FileMarkOrigin, "Overwrite file marks")) {
      return false;
    }
  }
  entry.FileMarkOrigin = origin;
  // Any other origin only has its letter recorded here; no list is made.
  if (origin == kMainListOrigin) CreateMainListMarks();
  if (origin == kFreeFormOrigin) CreateEmptyFileMarks();
  return true;
}

void CreateMainListMarks() {
  dos::DosFile marks;
  if (marks.Create(settings::CurrentWorkFile(".FMK")) != dos::kOk) return;
  LoadLibraryIndex();
  std::string bytes;
  bytes.reserve(static_cast<size_t>(state.LibraryIndexCount()) * kFileMarkRecordSize);
  for (int32_t i = 1; i <= state.LibraryIndexCount(); ++i) {
    bytes += EncodeFileMark({static_cast<int16_t>(i), kKeepMark});
  }
  marks.Write(bytes.data(), bytes.size());
}

void CreateEmptyFileMarks() {
  dos::DosFile marks;
  if (marks.Create(settings::CurrentWorkFile(".FMK")) != dos::kOk) return;
  marks.Close();
  LoadLibraryIndex();
}

}  // namespace quillon::library

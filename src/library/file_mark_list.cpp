#include "library/file_mark_list.h"

#include <string>

#include "library/file_mark_files.h"
#include "library/library_index.h"
#include "library/library_state.h"
#include "platform/dos_files.h"
#include "ui/field_editors.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;

// Asks whether the marks made with another option may go; true for Enter, false for Esc.
bool OverwriteMarks(char origin) {
  ui::WindowRecord window;
  const int mid = ui::state.MidRow;
  ui::OpenMenuWindow("", window, mid - 4, 20, mid + 4, 60);
  ui::WriteHere(ui::Colour(ui::kTextColour), "Files have already been marked");
  ui::NextLine();
  ui::WriteHere(ui::Colour(ui::kTextColour), std::string("with the \"") + origin + "\" option.");
  ui::NextLine();
  ui::NextLine();
  ui::MenuOption("Esc", "Abort");
  ui::MenuOption(ui::kEnterKey, "Overwrite previous marks");
  ui::PlaceCommandCursor();
  uint8_t key = 0;
  while (key != ui::kEsc && key != ui::kEnter) {
    ui::state.HelpTopic = "Overwrite file marks";
    ui::state.HelpItem = 0;
    key = ui::GetKey();
    if (key == 0) {
      ui::ReadKeyCode();
    }
  }
  ui::CloseWindow(window);
  return key == ui::kEnter;
}

}  // namespace

bool ConfirmFileMarkOrigin(char origin) {
  settings::GuildHouseEntry& entry = settings::CurrentEntry();
  if (dos::FileExists(settings::CurrentWorkFile(".FMK"))) {
    if (entry.FileMarkOrigin == origin) return true;
    if (!OverwriteMarks(entry.FileMarkOrigin)) return false;
  }
  entry.FileMarkOrigin = origin;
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

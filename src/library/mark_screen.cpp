/*
 * Shows a GuildHouse's file mark list for marking, paging and searching, over three work files
 * opened together: the mark records (.FMK), their mark texts (.FMS) and the free-form file records
 * (.FFM), with the file table (.DBF) reached through the library index. Open must succeed before
 * Run and Close. Run hands keys to the edits, and extended keys to ui::MoveListCursor, which moves
 * the cursor through this screen's overrides. These keep T and L and redraw only the entries that
 * change. Close records whether any entry is marked beyond "KEEP" and deletes the files left
 * without use.
 */
#include "library/mark_screen.h"

#include <algorithm>

#include "library/file_database.h"
#include "library/file_mark_check.h"
#include "library/library_index.h"
#include "library/library_notices.h"
#include "library/library_state.h"
#include "library/mark_files.h"
#include "settings/guildhouse_table.h"
#include "ui/colours.h"
#include "ui/field_editors.h"
#include "ui/get_key.h"
#include "ui/help_lines.h"
#include "ui/list_cursor.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/text_utils.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;

// The control code Ctrl-D produces, for deleting a free-form entry.
constexpr uint8_t kCtrlD = 4;
constexpr int kFirstEntryRow = 4;
constexpr const char* kHeading =
    "  No. File Name      Type Address       YYMMDD    Bytes Accesses Lib   Cost";

// True when any record of the open list names a database entry.
bool NamesDatabaseEntries(dos::DosFile& marks, int32_t count) {
  // Records count from 1. A positive fileRef names a library index entry and a negative one a
  // free-form record, so a list of free-form entries only needs no table.
  for (int32_t n = 1; n <= count; ++n) {
    FileMarkRecord mark;
    if (ReadFileMark(marks, n, mark) && mark.fileRef > 0) return true;
  }
  return false;
}

}  // namespace

bool MarkScreen::Open() {
  // The mark texts file is created when missing, since marks append their texts to it.
  if (marks_.Open(settings::CurrentWorkFile(".FMK"), dos::DosFile::Access::ReadWrite) != dos::kOk)
    return false;
  const std::string texts = settings::CurrentWorkFile(".FMS");
  if (texts_.Open(texts, dos::DosFile::Access::ReadWrite) != dos::kOk &&
      texts_.Create(texts) != dos::kOk) {
    ui::MessageBox("Could not create .FMS file.");
    return false;
  }
  N = RecordCount(marks_, kFileMarkRecordSize);

  const std::string table = settings::CurrentWorkFile(".DBF");
  std::string problem;
  int error = OpenFileDatabase(state.Database, table, dos::DosFile::Access::Read, problem);
  // A damaged table is only noted. The screen is refused only when the table did not open and some
  // entry needs it.
  if (!problem.empty()) NoteProblem(ui::DamagedFileNotice(table, problem));
  if (error != dos::kOk && NamesDatabaseEntries(marks_, N)) {
    ShowNotices();
    return false;
  }

  const std::string freeForm = settings::CurrentWorkFile(".FFM");
  if (state.FreeFormFile.Open(freeForm, dos::DosFile::Access::ReadWrite) != dos::kOk &&
      state.FreeFormFile.Create(freeForm) != dos::kOk) {
    state.Database.File.Close();
    return false;
  }
  ffmCount = RecordCount(state.FreeFormFile, kFileRecordSize);

  // Two rows per entry, eight rows kept for heading, frame and help: with 25 screen rows, R = 17 /
  // 2 = 8 entries.
  R = (ui::state.ScreenRows - 8) / 2;
  T = 0;
  L = 1;
  LoadLibraryIndex();
  CheckFileMarkList(marks_, texts_, state.FreeFormFile, error == dos::kOk);
  // Counted again after the check, which is given the mark file, so that N matches the file as the
  // check leaves it.
  N = RecordCount(marks_, kFileMarkRecordSize);
  search_ = FileSearch{};
  ShowNotices();
  return true;
}

void MarkScreen::Run() {
  DrawScreen();
  bool first = true;
  uint8_t pressed = 0;
  do {
    // An empty list offers a free-form entry at once. If none is added, N stays 0 and the loop
    // ends after this key.
    if (first && N == 0) AddFreeFormEntry();
    first = false;
    // Entry L's second row, whose first column holds the mark.
    ui::MoveCursorAbsolute(1, 2 * L + 3);
    ui::state.HelpTopic = "Mark files";
    ui::state.HelpItem = 0;
    pressed = ui::UpperCaseKey(ui::GetKey());
    if (pressed == 0) {
      ui::MoveListCursor(ui::ReadKeyCode(), *this);
      continue;
    }
    switch (pressed) {
      case 'K':
        // K and B mark the entry and step down the screen, to the next older record.
        SetFileMark(kKeepText);
        Down();
        break;
      case 'B':
        SetFileMark(kBrowseText);
        Down();
        break;
      case 'D':
        ChooseDownloadPath();
        break;
      case 'S':
        EditSearch();
        break;
      case ui::kCtrlS:
        SearchFileMarks();
        break;
      case ui::kCtrlA:
        AddFreeFormEntry();
        break;
      case kCtrlD:
        DeleteFreeFormEntry();
        break;
      default:
        break;
    }
  } while (pressed != ui::kEsc && N > 0);
}

void MarkScreen::Close() {
  // Read before the files close. It sets the flag marking the menus' pending-operations option.
  bool marked = AnyMark();
  settings::CurrentEntry().ActivityFlags[settings::kFilesMarkedFlag] = marked;
  marks_.Close();
  texts_.Close();
  state.Database.File.Close();
  // Counted before closing, so that an .FFM without records can be deleted.
  int32_t records = RecordCount(state.FreeFormFile, kFileRecordSize);
  state.FreeFormFile.Close();
  if (records == 0) dos::DeleteFile(settings::CurrentWorkFile(".FFM"));
  if (!marked) dos::DeleteFile(settings::CurrentWorkFile(".FMS"));
}

bool MarkScreen::AnyMark() {
  std::string bytes;
  // A failed read counts as nothing marked. A partial record at the end is skipped by the loop
  // bound.
  if (marks_.Seek(0) != dos::kOk || dos::ReadWholeFile(marks_, bytes) != dos::kOk) return false;
  for (size_t at = 0; at + kFileMarkRecordSize <= bytes.size(); at += kFileMarkRecordSize) {
    if (DecodeFileMark(std::string_view(bytes).substr(at, kFileMarkRecordSize)).markRef !=
        kKeepMark)
      return true;
  }
  return false;
}

bool MarkScreen::ReadEntry(int32_t r, FileMarkRecord& mark, FileRecord& file) {
  if (r < 0 || r >= N || !ReadFileMark(marks_, r + 1, mark)) return false;
  file = FileRecord{};
  // Negative fileRef: free-form record −fileRef. A positive one within the index: the index entry
  // fileRef − 1. Zero or out of range leaves the record blank but still returns true, so the entry
  // draws with empty columns.
  if (mark.fileRef < 0) {
    ReadFreeFormRecord(state.FreeFormFile, -int32_t{mark.fileRef}, file);
  } else if (mark.fileRef > 0 && mark.fileRef <= state.LibraryIndexCount()) {
    ReadFileRecord(state.LibraryIndex[static_cast<size_t>(mark.fileRef - 1)], file);
  }
  return true;
}

void MarkScreen::ReadWholeList(WholeList& list) {
  if (marks_.Seek(0) != dos::kOk || dos::ReadWholeFile(marks_, list.Marks) != dos::kOk)
    list.Marks.clear();
  // The table is read from past its header, so table record n lies at (n − 1) × 90 in list.Table.
  if (state.Database.File.Seek(state.Database.HeaderLength) != dos::kOk ||
      dos::ReadWholeFile(state.Database.File, list.Table) != dos::kOk)
    list.Table.clear();
  if (state.FreeFormFile.Seek(0) != dos::kOk ||
      dos::ReadWholeFile(state.FreeFormFile, list.FreeForm) != dos::kOk)
    list.FreeForm.clear();
}

std::string_view MarkScreen::ListedFile(const WholeList& list, int32_t r) const {
  // Record n (1-based) of a file of 90-byte records, when it is there whole.
  auto recordOf = [](const std::string& bytes, int64_t n) {
    const int64_t at = (n - 1) * static_cast<int64_t>(kFileRecordSize);
    if (n < 1 || at + static_cast<int64_t>(kFileRecordSize) > static_cast<int64_t>(bytes.size()))
      return std::string_view();
    return std::string_view(bytes).substr(static_cast<size_t>(at), kFileRecordSize);
  };
  const size_t at = static_cast<size_t>(r) * kFileMarkRecordSize;
  if (r < 0 || at + kFileMarkRecordSize > list.Marks.size()) return {};
  const FileMarkRecord mark = DecodeFileMark(std::string_view(list.Marks).substr(at));
  // For example, fileRef −3 gives free-form bytes 180 to 269. A fileRef of 5 takes the table
  // record number stored in LibraryIndex[4].
  if (mark.fileRef < 0) return recordOf(list.FreeForm, -int64_t{mark.fileRef});
  if (mark.fileRef == 0 || mark.fileRef > state.LibraryIndexCount()) return {};
  return recordOf(list.Table, state.LibraryIndex[static_cast<size_t>(mark.fileRef - 1)]);
}

void MarkScreen::DrawScreen() {
  ui::ClearScreenWithBanner();
  ui::WriteAt(3, 1, ui::Colour(ui::kHeadingColour), kHeading);
  ui::WriteAt(ui::state.ScreenRows - 4, 1, ui::Colour(ui::kFrameColour), std::string(80, '\xC4'));
  ui::BeginBottomHelp(4);
  ui::BottomHelpItem("      Esc", "Exit");
  ui::BottomHelpItem(std::string(6, ' ') + ui::kUpDownKeys, "Move 1 line");
  ui::BottomHelpItem("PgUp/PgDn", "Move 1 screen");
  ui::BottomHelpItem("", "");
  ui::BottomHelpItem("K", "Keep (do nothing)");
  ui::BottomHelpItem("B", "Browse long desc.");
  ui::BottomHelpItem("D", "Download file");
  ui::BottomHelpItem("S", "Search for a file");
  ui::BottomHelpItem("Ctrl-A", "Add free-form file");
  ui::BottomHelpItem("Ctrl-D", "Delete free-form file");
  DrawAll();
}

void MarkScreen::DrawAll() {
  for (int k = 1; k <= R; ++k) DrawEntry(k);
}

void MarkScreen::DrawEntry(int k) {
  const int row = 2 * k + 2;
  FileMarkRecord mark;
  FileRecord file;
  // Both rows of a line past the oldest record are blanked, clearing what a scroll or a shorter
  // list left there.
  if (!ReadEntry(N - T - k, mark, file)) {
    ui::WriteAt(row, 1, ui::Colour(ui::kNormalColour), std::string(80, ' '));
    ui::WriteAt(row + 1, 1, ui::Colour(ui::kNormalColour), std::string(80, ' '));
    return;
  }
  ui::WriteAt(row, 1, ui::Colour(ui::kListColour),
              ui::PadRight(FileEntryRow(file, DownloadCost(file)), 80));
  std::string markColumn = MarkColumn(ReadMarkText(texts_, mark.markRef));
  ui::WriteAt(row + 1, 1, ui::Colour(ui::kFormValueColour), markColumn);
  ui::WriteAt(row + 1, static_cast<int>(markColumn.size()) + 1, ui::Colour(ui::kListColour),
              ui::PadRight(DescriptionColumn(file), 80 - static_cast<int>(markColumn.size())));
}

void MarkScreen::Scroll(bool down) {
  // The region covers every entry row, 4 to 2R+3, and moves two rows, one entry.
  const int bottom = 2 * R + 3;
  if (down) {
    ui::ScrollRegionDown(1, kFirstEntryRow, 80, bottom, 2);
  } else {
    ui::ScrollRegionUp(1, kFirstEntryRow, 80, bottom, 2);
  }
}

void MarkScreen::Up() {
  // T + L = 1 means the cursor is on record N − 1, the newest.
  if (T + L <= 1) return;
  if (--L > 0) return;
  L = 1;
  --T;
  Scroll(true);
  DrawEntry(1);
}

void MarkScreen::Down() {
  // T + L = N means the cursor is on record 0, the oldest.
  if (T + L >= N) return;
  if (++L <= R) return;
  L = R;
  ++T;
  Scroll(false);
  DrawEntry(R);
}

void MarkScreen::PageUp() {
  T = std::max(T + L - R - 1, 0);
  L = 1;
  DrawAll();
}

void MarkScreen::PageDown() {
  // The cursor goes R entries down onto line R. Near the end, T is pulled back so that record 0
  // sits on line R.
  T += L;
  L = R;
  if (T + R > N) T = N - R;
  DrawAll();
}

void MarkScreen::ToTop() {
  T = 0;
  L = 1;
  DrawAll();
}

void MarkScreen::ToBottom() {
  if (T + L >= N) return;
  L = R;
  // Record 0 goes on the last line.
  T = N - R;
  DrawAll();
}

void MarkFiles() {
  MarkScreen screen;
  if (!screen.Open()) return;
  screen.Run();
  screen.Close();
}

}  // namespace quillon::library

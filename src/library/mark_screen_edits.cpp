// The marking screen's keys that change the list or look through it: the marks, the download
// name, free-form entries, and the search.
#include <algorithm>
#include <string>

#include "library/library_state.h"
#include "library/mark_screen.h"
#include "ui/ask_file_name.h"
#include "ui/dates.h"
#include "ui/field_editors.h"
#include "ui/form_loop.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/text_utils.h"
#include "ui/windows.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;

constexpr int kNameFieldLength = 14;
constexpr int kKeywordLength = 40;
constexpr int kUploaderLength = 12;
constexpr int kDaysBackLength = 3;
// fileRef is a signed 16-bit number: the free-form records it can name.
constexpr int32_t kMaxFreeFormRecords = 32767;

// A free-form record of zero bytes but the NUMBER (for a whole number) or the NAME.
FileRecord FreeFormRecord(const std::string& text) {
  FileRecord record;
  int32_t number = 0;
  if (!text.empty() && ui::DecimalNumber(text, number)) {
    record.NUMBER = ui::PadLeft(text, kNumberWidth);
  } else {
    record.NAME = ui::PadRight(text, kNameFieldLength);
  }
  return record;
}

// The "Days back:" field: empty means any date; otherwise a whole number.
bool TakeDaysBack(const std::string& text, int32_t& daysBack) {
  std::string trimmed = ui::Trim(text);
  if (trimmed.empty()) {
    daysBack = kAnyDaysBack;
    return true;
  }
  return ui::DecimalNumber(trimmed, daysBack);
}

}  // namespace

void MarkScreen::SetFileMark(const std::string& text) {
  const int32_t r = CursorRecord();
  FileMarkRecord mark;
  if (r < 0 || r >= N || !ReadFileMark(marks_, r + 1, mark)) return;
  if (text == kKeepText) {
    mark.markRef = kKeepMark;
  } else if (AppendMarkText(texts_, text, mark.markRef) != dos::kOk) {
    return;
  }
  WriteFileMark(marks_, r + 1, mark);
  DrawEntry(L);
}

void MarkScreen::ChooseDownloadPath() {
  FileMarkRecord mark;
  FileRecord file;
  if (!ReadEntry(CursorRecord(), mark, file)) return;
  std::string path = ProposedDownloadPath(ReadMarkText(texts_, mark.markRef), file,
                                          settings::CurrentEntry().LibraryPath);
  // Only the name is asked for: the download creates the file when it succeeds, so an existing
  // file the user chose to overwrite stays as it is until then.
  if (!ui::AskFileNameToReplace(path)) return;
  SetFileMark(std::string(kDownloadText) + " " + path);
}

void MarkScreen::AddFreeFormEntry() {
  ui::WindowRecord window;
  const int mid = ui::state.MidRow;
  ui::OpenWindow(window, mid - 3, 20, mid + 3, 60, true);
  ui::state.FieldCount = 0;
  ui::FormLabel("File name or number:", "");
  ui::NextLine();
  ui::MenuOption("Esc", "Abort");
  ui::MenuOption(ui::kEnterKey, "Add to list");
  std::string text;
  uint8_t pressed = 0;
  while (pressed == 0) {
    pressed = ui::EditText(1, text, kNameFieldLength, ui::KeySet{ui::kEsc, ui::kEnter}, {});
  }
  bool added = false;
  if (pressed == ui::kEnter && ffmCount < kMaxFreeFormRecords) {
    // The record goes first, so that the list never names a record that is not there.
    added = AppendFreeFormRecord(state.FreeFormFile, FreeFormRecord(text)) == dos::kOk &&
            WriteFileMark(marks_, N + 1, {static_cast<int16_t>(-(ffmCount + 1)), kKeepMark}) ==
                dos::kOk;
    if (added) ++ffmCount;
  }
  ui::CloseWindow(window);
  if (!added) return;
  ++N;
  T = 0;
  L = 1;
  DrawAll();
  SetFileMark(kBrowseText);
  ChooseDownloadPath();
}

void MarkScreen::DeleteFreeFormEntry() {
  const int32_t s = CursorRecord();
  FileMarkRecord mark, last;
  if (s < 0 || s >= N || !ReadFileMark(marks_, s + 1, mark) || mark.fileRef >= 0) return;
  // The last record takes the place of the deleted one, and the list is one record shorter.
  if (!ReadFileMark(marks_, N, last) || WriteFileMark(marks_, s + 1, last) != dos::kOk ||
      marks_.Seek(int64_t{N - 1} * kFileMarkRecordSize) != dos::kOk ||
      marks_.Truncate() != dos::kOk) {
    return;
  }
  --N;
  if (T + L > N) {
    L = N - T;
    if (L < 1) {
      T = std::max(N - 1, 0);
      L = 1;
    }
  }
  DrawAll();
}

void MarkScreen::EditSearch() {
  ui::WindowRecord window;
  const int mid = ui::state.MidRow;
  ui::OpenWindow(window, mid - 4, 10, mid + 4, 71, true);
  ui::NextLine();
  std::string daysText = search_.DaysBack == kAnyDaysBack ? "" : ui::IntToText(search_.DaysBack);
  ui::FormLabel("  Keyword:", search_.Keyword);
  ui::FormLabel(" Uploader:", search_.Uploader);
  ui::FormLabel("Days back:", daysText);
  ui::NextLine();
  ui::MenuOption("   Esc", "Exit without searching");
  ui::MenuOption("Ctrl-S", "Begin search down");
  const ui::KeySet keys{ui::kEsc, ui::kCtrlS, ui::kEnter};
  int field = 1;
  uint8_t pressed = ui::RunFormLoop("Search file marks", 3, field, [&](int f) -> uint8_t {
    if (f == 1)
      return ui::EditText(1, search_.Keyword, kKeywordLength, keys, ui::kFormExitScanCodes);
    if (f == 2)
      return ui::EditText(2, search_.Uploader, kUploaderLength, keys, ui::kFormExitScanCodes);
    uint8_t ended = ui::EditText(3, daysText, kDaysBackLength, keys, ui::kFormExitScanCodes);
    return ended != 0 && TakeDaysBack(daysText, search_.DaysBack) ? ended : 0;
  });
  ui::CloseWindow(window);
  if (pressed == ui::kCtrlS) SearchFileMarks();
}

void MarkScreen::SearchFileMarks() {
  const int32_t s = CursorRecord();
  if (search_.IsEmpty() || s < 0 || s >= N) return;
  const FileMatcher matcher(search_, ui::Today());
  WholeList list;
  ReadWholeList(list);
  // Down the screen from the cursor, from the bottom of the list round to its top; the cursor's
  // own entry comes last.
  int32_t i = s;
  bool found = false;
  do {
    i = i == 0 ? N - 1 : i - 1;
    found = matcher.Matches(ListedFile(list, i));
  } while (!found && i != s);
  if (!found) return;
  const int32_t line = N - T - i;
  if (line >= 1 && line <= R) {
    L = line;
    return;
  }
  T += line - R / 2;
  L = R / 2;
  if (T < 0) {
    T = 0;
    L = N - i;
  }
  DrawAll();
}

}  // namespace quillon::library

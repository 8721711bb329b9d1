/*
 * Draws and scrolls a five-row window over the message being answered, and supplies the editor
 * pieces the composition forms share. DrawQuoteWindow sets the file-scope QuoteTop to
 * CurrentMessageStart, so it must run before ScrollQuoteWindow. ScrollQuoteWindow then moves
 * QuoteTop by one line within the message and redraws only the row that scrolls in. TooManyLines
 * counts a text's lines without the blank ones at its end and warns when they pass a limit.
 */
#include "mail/form_pieces.h"

#include "editor/editor_state.h"
#include "mail/mail_state.h"
#include "mail/message_base_reader.h"
#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

namespace scan = platform::scan;

constexpr int kQuoteFirstRow = 2;
constexpr int kQuoteRows = 5;

// The message line QuoteTop stands for while a form is open.
int32_t QuoteTop = 0;

// Line k of the message file, or an empty row past its end.
void DrawQuoteRow(int row, int32_t k) {
  // IndexEntryCount - 1 is taken as the number of message lines. Any k outside 1..lines gives a
  // blank row padded to 80 columns.
  const int32_t lines = base.IndexEntryCount - 1;
  const std::string text = k >= 1 && k <= lines ? MessageLine(k) : std::string();
  ui::WriteAt(row, 1, ui::Colour(ui::kTextColour), ui::PadRight(text, 80));
}

}  // namespace

bool MessageInView() {
  return state.CurrentMessageStart != 0;
}

void DrawQuoteWindow() {
  QuoteTop = state.CurrentMessageStart;
  for (int i = 0; i < kQuoteRows; ++i) DrawQuoteRow(kQuoteFirstRow + i, QuoteTop + i);
  const int rule = kQuoteFirstRow + kQuoteRows;
  // The rule sits on row 7, just under the five quote rows that start at row 2.
  ui::WriteAt(rule, 1, ui::Colour(ui::kFrameColour), std::string(80, '\xC4'));
  ui::MoveCursorAbsolute(2, rule);
  ui::MenuOption("F5", "Scroll up");
  ui::MoveCursorAbsolute(18, rule);
  ui::MenuOption("F6 or F9", "Scroll down");
}

bool ScrollQuoteWindow(uint8_t scanCode) {
  if (scanCode != scan::F(5) && scanCode != scan::F(6) && scanCode != scan::F(9)) return false;
  // The key still counts as handled, so the caller does not treat it as something else, even when
  // there is nothing to scroll.
  if (!MessageInView()) return true;
  ui::CursorPosition cursor;
  ui::CursorShape shape;
  ui::SaveCursor(cursor, shape);
  // Scrolling and redrawing change the text colour and the cursor, so both are saved here and
  // restored at the end.
  const uint8_t colour = ui::screen.TextColour;
  const int last = kQuoteFirstRow + kQuoteRows - 1;
  if (scanCode == scan::F(5)) {
    if (QuoteTop > state.CurrentMessageStart) {
      ui::ScrollRegionDown(1, kQuoteFirstRow, 80, last, 1);
      --QuoteTop;
      DrawQuoteRow(kQuoteFirstRow, QuoteTop);
    }
  } else if (QuoteTop + kQuoteRows < state.CurrentMessageEnd) {
    ui::ScrollRegionUp(1, kQuoteFirstRow, 80, last, 1);
    ++QuoteTop;
    DrawQuoteRow(last, QuoteTop + kQuoteRows - 1);
  }
  ui::screen.TextColour = colour;
  ui::RestoreCursor(cursor, shape);
  return true;
}

editor::KeySet QuoteScrollKeys() {
  return editor::MakeKeySet({scan::F(5), scan::F(6), scan::F(9)});
}

editor::EditProcs FormEditProcs() {
  editor::EditProcs procs;
  procs.fileName = editor::editorState.FileNameHook;
  procs.key = editor::editorState.KeyHook;
  return procs;
}

void FrameEditWindow(editor::EditorText& text, int top, int bottom) {
  // The box spans columns 5 to 76 and one row above and below the window, which covers columns 6
  // to 75.
  ui::DrawBox(top - 1, 5, bottom + 1, 76);
  editor::SetEditWindow(text, top, 6, bottom, 75, ui::Colour(kEditorColour));
}

bool TooManyLines(const editor::EditorText& text, size_t maxLines, const std::string& what) {
  // Empty lines at the end are nothing to send.
  size_t count = text.lines.size();
  // Counting stops at the first line from the end that has non-blank text. For example, 12 lines
  // whose last 3 are blank give 9.
  for (auto line = text.lines.rbegin(); line != text.lines.rend() && count > 0; ++line) {
    if (!ui::Trim(line->text).empty()) break;
    --count;
  }
  if (count <= maxLines) return false;
  ui::MessageBox("A " + what + " holds at most " + ui::IntToText(static_cast<int64_t>(maxLines)) +
                 " lines.");
  return true;
}

}  // namespace quillon::mail

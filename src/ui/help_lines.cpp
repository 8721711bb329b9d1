/*
 * Draws key/label help in two places: a bottom area of several rows filled column by column, and
 * row 2 filled left to right. BeginBottomHelp must run before BottomHelpItem, because it sets the
 * margin, row count and widest width that each item reads and updates. BeginTopHelpLine likewise
 * resets the column that TopHelpItem advances.
 */
#include "ui/help_lines.h"

#include <algorithm>

#include "ui/colours.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::ui {

namespace {

// The columns one item takes: key and label plus four, so "Esc" and "Abort" take 3 + 5 + 4 = 12.
int ItemWidth(const std::string& key, const std::string& label) {
  return static_cast<int>(key.size() + label.size()) + 4;
}

}  // namespace

void BeginBottomHelp(int rows) {
  if (state.ExitRequested) return;
  int first = state.ScreenRows - rows + 1;
  screen.TextColour = Colour(kNormalColour);
  for (int row = first; row <= state.ScreenRows; ++row) {
    MoveCursorAbsolute(1, row);
    ClearToLineEnd();
  }
  MoveCursorAbsolute(1, first);
  state.LeftMargin = 1;
  state.BottomHelpRows = rows;
  state.BottomHelpWidest = 0;
}

void BottomHelpItem(const std::string& key, const std::string& label) {
  bool on_last_row = ScreenCursorRow() == state.ScreenRows;
  MenuOption(key, label);
  state.BottomHelpWidest = std::max(state.BottomHelpWidest, ItemWidth(key, label));
  // An item written on the last row fills the column, so the next column starts right of its
  // widest item, back on the area's first row.
  if (on_last_row) {
    state.LeftMargin += state.BottomHelpWidest;
    MoveCursorAbsolute(state.LeftMargin, state.ScreenRows - state.BottomHelpRows + 1);
    state.BottomHelpWidest = 0;
  }
}

void BeginTopHelpLine() {
  WriteAt(2, 1, Colour(kNormalColour), std::string(80, ' '));
  state.TopHelpColumn = 1;
}

void TopHelpItem(const std::string& key, const std::string& label) {
  CursorPosition cursor;
  CursorShape shape;
  SaveCursor(cursor, shape);
  MoveCursorAbsolute(state.TopHelpColumn, 2);
  MenuOption(key, label);
  MoveCursorAbsolute(cursor.column, cursor.row);
  state.TopHelpColumn += ItemWidth(key, label);
}

}  // namespace quillon::ui

/*
 * Saves and restores screen rectangles for pop-up windows and whole screens by copying cells
 * between the screen and a vector, row by row. OpenWindow stores the cursor, the text colour, the
 * layer's window corners and the covered cells in a WindowRecord. It then clears the rectangle and
 * draws the optional frame; CloseWindow copies the cells back. SaveScreen and RestoreScreen do the
 * same for every row of 80 columns in a ScreenBuffer. EnterLongScreen and LeaveLongScreen change
 * the row count and middle row that the rest of the interface reads from state.
 */
#include "ui/windows.h"

#include <algorithm>
#include <span>

#include "ui/colours.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"

namespace quillon::ui {

namespace {

// Reads the corners in the layer's own 0-based form, so SetWindow can put them back exactly as
// they were.
WindowCorners CurrentWindow() {
  return {screen.WindowMinColumn, screen.WindowMinRow, screen.WindowMaxColumn, screen.WindowMaxRow};
}

void SetWindow(const WindowCorners& corners) {
  screen.WindowMinColumn = corners.minColumn;
  screen.WindowMinRow = corners.minRow;
  screen.WindowMaxColumn = corners.maxColumn;
  screen.WindowMaxRow = corners.maxRow;
}

// Copies a rectangle between the screen and a buffer, row by row.
void CopyRectangle(std::vector<platform::Cell>& cells, int top, int left, int bottom, int right,
                   bool toScreen) {
  // The buffer holds width cells per row with no gaps, so rectangle row r starts at cell (r - top)
  // * width. For columns 3..12, width is 10 and the third row starts at cell 20. The caller must
  // size cells to width times the row count.
  size_t width = right - left + 1;
  for (int row = top; row <= bottom; ++row) {
    std::span<platform::Cell> line(cells.data() + (row - top) * width, width);
    if (toScreen) {
      CopyCells(std::span<const platform::Cell>(line), row, left);
    } else {
      CopyCells(row, left, line);
    }
  }
}

}  // namespace

void OpenWindow(WindowRecord& window, int top, int left, int bottom, int right, bool framed) {
  // Resetting first means a refused or suppressed opening leaves Open false and no cells, and
  // CloseWindow then does nothing for it.
  window = WindowRecord{};
  if (state.ExitRequested) return;
  // Coordinates are 1-based and must lie within 80 columns and the current row count.
  if (top < 1 || left < 1 || top > bottom || left > right || right > 80 ||
      bottom > ScreenRowCount()) {
    return;
  }
  SaveCursor(window.Cursor, window.Shape);
  window.SavedTextColour = screen.TextColour;
  window.SavedWindow = CurrentWindow();
  window.Top = top;
  window.Left = left;
  window.Bottom = bottom;
  window.Right = right;
  window.Cells.resize(static_cast<size_t>(right - left + 1) * (bottom - top + 1));
  CopyRectangle(window.Cells, top, left, bottom, right, false);
  window.Open = true;

  // SetTextWindow takes the column before the row, so ClearWindow clears exactly the rectangle.
  SetTextWindow(left, top, right, bottom);
  screen.TextColour = Colour(kNormalColour);
  ClearWindow();
  // The caller's text window goes back as soon as the clear is done, so the frame and later output
  // are not clipped to the rectangle by it.
  SetWindow(window.SavedWindow);
  if (framed) DrawBox(top, left, bottom, right);
  // Text starts two columns inside the left edge and one row below the top. For left 10, top 5:
  // margin 12, cursor at column 12, row 6.
  state.LeftMargin = left + 2;
  MoveCursorAbsolute(left + 2, top + 1);
  state.FieldCount = 0;
}

void CloseWindow(WindowRecord& window) {
  if (!window.Open) return;
  CopyRectangle(window.Cells, window.Top, window.Left, window.Bottom, window.Right, true);
  window.Cells.clear();
  window.Cells.shrink_to_fit();
  screen.TextColour = window.SavedTextColour;
  RestoreCursor(window.Cursor, window.Shape);
  window.Open = false;
}

void OpenMenuWindow(const std::string& title, WindowRecord& window, int top, int left, int bottom,
                    int right) {
  OpenWindow(window, top, left, bottom, right, false);
  BeginMenuScreen(title, true, top, left, bottom, right);
}

void SaveScreen(ScreenBuffer& buffer) {
  buffer.Cells.resize(static_cast<size_t>(state.ScreenRows) * 80);
  CopyCells(1, 1, buffer.Cells);
  buffer.Cursor = {ScreenCursorColumn(), ScreenCursorRow()};
  buffer.TextColour = screen.TextColour;
  buffer.Window = CurrentWindow();
}

void RestoreScreen(const ScreenBuffer& buffer) {
  // Under UseBios the saved cells are never written back; only a note at the top-left and a 20 ms
  // tone follow.
  if (state.UseBios) {
    WriteAt(1, 1, Colour(kBannerColour), "wBIOS1.");
    StartTone(2000);
    WaitMilliseconds(20);
    StopTone();
    return;
  }
  CopyCells(std::span<const platform::Cell>(buffer.Cells), 1, 1);
  MoveCursorAbsolute(buffer.Cursor.column, buffer.Cursor.row);
  screen.TextColour = buffer.TextColour;
  WindowCorners corners = buffer.Window;
  // A window saved on a longer screen is cut to the screen now in use.
  corners.maxRow = std::min(corners.maxRow, ScreenRowCount() - 1);
  corners.minRow = std::min(corners.minRow, corners.maxRow);
  SetWindow(corners);
  // The copy holds the clock and the cost as they were when it was taken.
  if (state.ShowMeter) state.ShowMeter();
}

void EnterLongScreen() {
  if (state.UseBios || !state.LongScreenEga) return;
  // Only the low byte of the saved mode is kept, with the kEightByEight flag added;
  // LeaveLongScreen sets that low byte alone.
  if (!state.KeepVideoMode) SetVideoMode((screen.VideoMode & 0xFF) | kEightByEight);
  // With BiosRows 49 this gives 50 rows and middle row 25; LeaveLongScreen with 25 rows gives (25
  // + 1) / 2 = 13.
  state.ScreenRows = screen.BiosRows + 1;
  state.MidRow = (screen.BiosRows + 2) / 2;
}

void LeaveLongScreen() {
  if (state.UseBios || !state.LongScreenEga) return;
  if (!state.KeepVideoMode) SetVideoMode(screen.VideoMode & 0xFF);
  state.ScreenRows = state.SavedRows;
  state.MidRow = (state.ScreenRows + 1) / 2;
}

}  // namespace quillon::ui

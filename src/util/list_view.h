// A window of rows over a list of numbered lines, moved as the file reader and the product
// list move it: by a line, by a screen, to either end, and to a line found by a search.
#pragma once

#include <cstdint>
#include <functional>

namespace quillon::util {

struct ListView {
  int Height = 1;         // window rows
  int64_t LineCount = 0;  // lines 1..LineCount
  int64_t TopLine = 0;    // the line above the window's first row
  int CursorRow = 1;      // 1..Height
  int64_t CurrentLine() const { return TopLine + CursorRow; }
};

// What a move leaves to be drawn.
enum class ListRedraw {
  kNothing,   // the cursor row changed at most
  kFirstRow,  // the rows moved down by one: the first row is new
  kLastRow,   // the rows moved up by one: the last row is new
  kWindow,    // every row
};

// Up, Down, PgUp, PgDn, Home or Ctrl-PgUp, End or Ctrl-PgDn; false for any other scan code.
bool MoveInList(ListView& view, uint8_t scanCode, ListRedraw& redraw);
void GoToListEnd(ListView& view);
// Draws what a move left to be drawn on a window whose rows are screen rows 3..Height + 2:
// drawRow(k, r) draws line k on window row r; rows that only move are scrolled.
void DrawListMove(const ListView& view, ListRedraw redraw,
                  const std::function<void(int64_t k, int r)>& drawRow);
// Makes line k current, in the middle of the window as far as the top of the list allows.
void CentreOnLine(ListView& view, int64_t k);

}  // namespace quillon::util

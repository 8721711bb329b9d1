/*
 * Moves a ListView and reports how little must be redrawn. A one-line move inside the window only
 * shifts the cursor row, a one-line move past an edge scrolls by one row, and every other move
 * redraws the whole window. DrawListMove turns that answer into scroll and drawRow calls.
 */
#include "util/list_view.h"

#include <algorithm>

#include "platform/keys.h"
#include "ui/screen.h"

namespace quillon::util {

namespace scan = platform::scan;

namespace {

ListRedraw MoveUp(ListView& v) {
  if (v.CurrentLine() <= 1) return ListRedraw::kNothing;
  if (v.CursorRow > 1) {
    --v.CursorRow;
    return ListRedraw::kNothing;
  }
  --v.TopLine;
  return ListRedraw::kFirstRow;
}

ListRedraw MoveDown(ListView& v) {
  if (v.CurrentLine() >= v.LineCount) return ListRedraw::kNothing;
  if (v.CursorRow < v.Height) {
    ++v.CursorRow;
    return ListRedraw::kNothing;
  }
  ++v.TopLine;
  return ListRedraw::kLastRow;
}

void PageDown(ListView& v) {
  v.TopLine += v.Height;
  if (v.CurrentLine() > v.LineCount) {
    const int64_t row = v.LineCount - v.TopLine;
    if (row > 0) {
      v.CursorRow = static_cast<int>(row);
    } else {
      v.CursorRow = 1;
      v.TopLine = std::max<int64_t>(v.LineCount - 1, 0);
    }
  }
}

}  // namespace

bool MoveInList(ListView& v, uint8_t scanCode, ListRedraw& redraw) {
  // Whole-window redraw is the default for the page and end moves, which return without changing
  // it.
  redraw = ListRedraw::kWindow;
  switch (scanCode) {
    case scan::kUp:
      redraw = MoveUp(v);
      return true;
    case scan::kDown:
      redraw = MoveDown(v);
      return true;
    case scan::kPgUp:
      // The cursor row is kept; only the top line is clamped at 0.
      v.TopLine = std::max<int64_t>(v.TopLine - v.Height, 0);
      return true;
    case scan::kPgDn:
      PageDown(v);
      return true;
    case scan::kHome:
    case scan::kCtrlPgUp:
      v.TopLine = 0;
      v.CursorRow = 1;
      return true;
    case scan::kEnd:
    case scan::kCtrlPgDn:
      GoToListEnd(v);
      return true;
    default:
      redraw = ListRedraw::kNothing;
      return false;
  }
}

void GoToListEnd(ListView& v) {
  // Example: Height 20 and 45 lines give TopLine 25 and cursor row 20; 5 lines give TopLine 0 and
  // row 5; an empty list keeps row 1.
  v.TopLine = std::max<int64_t>(v.LineCount - v.Height, 0);
  v.CursorRow = static_cast<int>(std::max<int64_t>(v.LineCount - v.TopLine, 1));
}

void DrawListMove(const ListView& v, ListRedraw redraw,
                  const std::function<void(int64_t k, int r)>& drawRow) {
  constexpr int kFirstScreenRow = 3;
  const int lastScreenRow = v.Height + kFirstScreenRow - 1;
  switch (redraw) {
    case ListRedraw::kNothing:
      return;
    case ListRedraw::kFirstRow:
      ui::ScrollRegionDown(1, kFirstScreenRow, 80, lastScreenRow, 1);
      drawRow(v.TopLine + 1, 1);
      return;
    case ListRedraw::kLastRow:
      ui::ScrollRegionUp(1, kFirstScreenRow, 80, lastScreenRow, 1);
      drawRow(v.TopLine + v.Height, v.Height);
      return;
    case ListRedraw::kWindow:
      for (int r = 1; r <= v.Height; ++r) drawRow(v.TopLine + r, r);
      return;
  }
}

void CentreOnLine(ListView& v, int64_t k) {
  v.CursorRow = v.Height / 2;
  v.TopLine = k - v.CursorRow;
  if (v.TopLine < 0) {
    v.TopLine = 0;
    v.CursorRow = static_cast<int>(k);
  }
}

}  // namespace quillon::util

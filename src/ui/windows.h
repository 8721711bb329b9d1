// Pop-up windows that save and restore what they cover (they nest like a stack, each closed in
// the reverse order of opening), and whole-screen copies.
#pragma once

#include <string>
#include <vector>

#include "platform/video_buffer.h"
#include "ui/screen.h"

namespace quillon::ui {

struct WindowCorners {
  int minColumn = 0, minRow = 0, maxColumn = 79, maxRow = 24;  // 0-based, as the layer keeps them
};

struct WindowRecord {
  bool Open = false;  // false when the opening was suppressed (ExitRequested) or refused
  CursorPosition Cursor;
  CursorShape Shape;
  int Top = 0, Left = 0, Bottom = 0, Right = 0;  // screen coordinates
  std::vector<platform::Cell> Cells;             // what the window covers, row by row
  WindowCorners SavedWindow;
  uint8_t SavedTextColour = 0x07;
};

// Opens a window on the rectangle: saves it, clears it in colour 1, draws the frame when asked,
// LeftMargin := left + 2, cursor to (top + 1, left + 2), FieldCount := 0. Nothing is opened
// while ExitRequested is set or when the rectangle is not on the screen.
void OpenWindow(WindowRecord& window, int top, int left, int bottom, int right, bool framed);
// Puts back what the window covered, TextColour and the cursor; the text window is not changed.
void CloseWindow(WindowRecord& window);
// An unframed window holding a menu frame with the title and the command prompt.
void OpenMenuWindow(const std::string& title, WindowRecord& window, int top, int left, int bottom,
                    int right);

struct ScreenBuffer {
  std::vector<platform::Cell> Cells;
  CursorPosition Cursor;
  uint8_t TextColour = 0x07;
  WindowCorners Window;
};

void SaveScreen(ScreenBuffer& buffer);
// Under "/V" the screen is not restored: a short note and a tone say so. The clock and the call
// cost on row 1 are drawn afresh (ShowMeter).
void RestoreScreen(const ScreenBuffer& buffer);

// The long EGA/VGA screen (43 or 50 rows), on while the terminal and on-line operations run.
void EnterLongScreen();
void LeaveLongScreen();

}  // namespace quillon::ui

// The screen and keyboard layer: video detection, the cursor and text window, cell writes into
// the platform's video buffer, colour translation for monochrome screens, cursor shapes, the
// teletype output bound to "standard output", the keyboard with extended keys split into two
// reads, the speaker and millisecond waits.
//
// Coordinates are 1-based (column 1..80, row 1..rows). Operations named Window* take positions
// relative to the text window and pass their attribute through TranslateColour; the others take
// screen positions and write attributes as given.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/video_buffer.h"

namespace quillon::ui {

// Display types as the layer reports them.
inline constexpr int kDisplayMono = 0;
inline constexpr int kDisplayCga = 1;
inline constexpr int kDisplayMcga = 2;
inline constexpr int kDisplayEga = 3;
inline constexpr int kDisplayVga = 4;

// Added to a BIOS mode number: 43 or 50 rows with the 8x8 character set.
inline constexpr int kEightByEight = 256;

inline constexpr uint16_t kMonoSegment = 0xB000;
inline constexpr uint16_t kColourSegment = 0xB800;

struct ScreenState {
  int VideoMode = 3;  // BIOS mode, plus kEightByEight on a 43/50-row screen
  int ScreenColumns = 80;
  int BiosRows = 24;  // rows minus one
  int ActivePage = 0;
  int DisplayType = kDisplayVga;
  uint16_t VideoSegment = kColourSegment;
  bool TextModeActive = true;
  bool AvoidSnow = false;
  bool TranslateColours = true;
  uint8_t TextColour = 0x07;
  uint8_t StartupColour = 0x07;
  // Text window corners, 0-based (column, row).
  int WindowMinColumn = 0, WindowMinRow = 0;
  int WindowMaxColumn = 79, WindowMaxRow = 24;
  uint8_t PendingScanCode = 0;  // 0: none
  // Speaker: the frequency of the tone that is on (0 when off) and when it started.
  int ToneHertz = 0;
  double ToneStart = 0;
};

extern ScreenState screen;

// Resets the layer's state and runs the detection on platform::Current().
void InitialiseScreen();
// The detection: mode, rows, display type, segment, window, colours, cursor-shape repair.
void DetectVideo();

// Whether a CGA must be written between retraces: only a CGA of a machine whose adapter snows.
// The screen here is a terminal, which never snows.
bool DecideAvoidSnow(int displayType, bool machineWithoutSnow);

// --- Cursor and window.
void MoveCursor(int column, int row);  // window-relative; ignored outside the window
void MoveCursorAbsolute(int column, int row);
int CursorColumn();  // window-relative
int CursorRow();
int ScreenCursorColumn();
int ScreenCursorRow();
int ScreenRowCount();  // rows the video buffer shows
void SetTextWindow(int left, int top, int right, int bottom);
void ClearWindow();
void ClearToLineEnd();
void InsertLine();
void DeleteLine();
// Screen rectangle; lines 0 (or at least the height) blanks the whole rectangle.
void ScrollRegionUp(int left, int top, int right, int bottom, int lines);
void ScrollRegionDown(int left, int top, int right, int bottom, int lines);
void RestoreStartupColour();

struct CursorPosition {
  int column = 1, row = 1;  // screen coordinates
};
struct CursorShape {
  uint8_t start = 6, end = 7;
};
void SaveCursor(CursorPosition& position, CursorShape& shape);
void RestoreCursor(const CursorPosition& position, const CursorShape& shape);
void UnderlineCursor();
void FullCursor();
void NoCursor();

// BIOS mode set (with kEightByEight for 43/50 rows on an EGA or VGA); detection runs again.
void SetVideoMode(int mode);

// --- Cells (screen coordinates). Text past the end of a row goes on in the next row, as in
// video memory; nothing is written past the end of the screen.
void PutText(const std::string& text, int row, int column, uint8_t attribute);
void PutChars(const std::string& text, int row, int column);
void PutRepeated(int count, uint8_t character, int row, int column, uint8_t attribute);
void PutAttributes(int count, int row, int column, uint8_t attribute);
void GetScreenText(int count, int row, int column, std::string& text);
// Copies cells from the screen into memory, or from memory onto the screen.
void CopyCells(int row, int column, std::span<platform::Cell> destination);
void CopyCells(std::span<const platform::Cell> source, int row, int column);

// Window-relative twins.
void WindowPutText(const std::string& text, int row, int column, uint8_t attribute);
void WindowPutChars(const std::string& text, int row, int column);
void WindowPutRepeated(int count, uint8_t character, int row, int column, uint8_t attribute);
void WindowPutAttributes(int count, int row, int column, uint8_t attribute);
void WindowGetScreenText(int count, int row, int column, std::string& text);
// On a window row: centred in the window's width, or ending at its right edge.
void PutCentred(uint8_t attribute, int row, const std::string& text);
void PutRight(uint8_t attribute, int row, const std::string& text);

uint8_t TranslateColour(uint8_t attribute);

// --- Standard output: teletype writes in TextColour inside the window.
void WriteChar(uint8_t ch);
void WriteText(const std::string& text);

// --- Keyboard.
bool KeyWaiting();
// The next key; an extended key gives 0 first and its scan code on the next call.
uint8_t ReadKeyCode();
bool PeekKeyWord(uint16_t& key);
uint8_t ShiftState();

// --- Speaker and time.
void StartTone(int hertz);
void StopTone();
void WaitMilliseconds(int count);

}  // namespace quillon::ui

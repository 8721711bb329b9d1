/*
 * Puts a text screen, cursor, keyboard and speaker onto the platform's video buffer and devices,
 * and keeps the window, colours and mode in the shared ScreenState. InitialiseScreen resets that
 * state and runs DetectVideo, which sets the display type, mode and window the other calls rely
 * on. Callers use 1-based positions, while the buffer and the window bounds are 0-based. Every
 * cell write goes through ForCells, which stops at the screen's end. ReadKeyCode splits an
 * extended key into a 0 and a scan code that the next call returns.
 */
#include "ui/screen.h"

#include <algorithm>

#include "platform/platform.h"
#include "ui/transcript.h"

namespace quillon::ui {

ScreenState screen;

namespace {

// The BIOS beep that a BEL written to the standard output sounds.
constexpr int kBiosBeepHertz = 896;
constexpr int kBiosBeepMilliseconds = 250;

platform::VideoBuffer& Video() {
  return platform::Current().Video();
}

int DisplayTypeOf(platform::Adapter adapter) {
  switch (adapter) {
    case platform::Adapter::Mono:
      return kDisplayMono;
    case platform::Adapter::Cga:
      return kDisplayCga;
    case platform::Adapter::Ega:
      return kDisplayEga;
    case platform::Adapter::Vga:
      return kDisplayVga;
  }
  // Reached only for an adapter value outside the four cases.
  return kDisplayCga;
}

bool EgaOrBetter() {
  return screen.DisplayType == kDisplayEga || screen.DisplayType == kDisplayVga;
}

// Index of a screen cell (0-based column and row) in the linear video memory.
int CellIndex(int column, int row) {
  // Row 2, column 5 on an 80-column screen gives 2 * 80 + 5 = 165, and CellAt turns 165 back into
  // column 5, row 2.
  return row * Video().Columns() + column;
}
int ScreenCells() {
  return Video().Columns() * Video().Rows();
}
platform::Cell& CellAt(int index) {
  return Video().At(index % Video().Columns(), index / Video().Columns());
}

// Calls visit(cell) for count cells from a 1-based screen position, stopping at the screen's end.
template <typename Visit>
void ForCells(int count, int row, int column, Visit visit) {
  // A position above or left of the screen, or past its last column, writes nothing; a run past a
  // row's end goes on into the next rows, and a negative count is taken as zero.
  if (row < 1 || column < 1 || column > Video().Columns()) return;
  int start = CellIndex(column - 1, row - 1);
  int end = std::min(start + std::max(count, 0), ScreenCells());
  for (int index = start; index < end; ++index) visit(index - start, CellAt(index));
}

// Moves the rows of a 0-based rectangle by lines (up when positive) and blanks the rows left
// free; lines 0 or at least the height blanks it all.
void ScrollRectangle(int left, int top, int right, int bottom, int lines) {
  // Scrolling runs for every line the on-line window receives: the buffer is looked up once.
  platform::VideoBuffer& video = Video();
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, video.Columns() - 1);
  bottom = std::min(bottom, video.Rows() - 1);
  if (left > right || top > bottom) return;
  int height = bottom - top + 1;
  int shift = lines < 0 ? -lines : lines;
  // A shift of 0, or of at least the height, blanks the whole rectangle; ClearWindow clears this
  // way.
  if (shift == 0 || shift >= height) shift = height;
  const platform::Cell blank{' ', screen.TextColour};
  for (int i = 0; i < height; ++i) {
    // Scrolling up fills rows top-down, scrolling down bottom-up, so sources are read first.
    int row = lines >= 0 ? top + i : bottom - i;
    // Scrolling rows 5..9 up by 2: row 5 takes row 7, while rows 8 and 9 would take rows 10 and
    // 11, which are outside, so they are blanked with the current text colour.
    int source = lines >= 0 ? row + shift : row - shift;
    bool inside = source >= top && source <= bottom;
    platform::Cell* to = &video.At(left, row);
    if (inside) {
      std::copy_n(&video.At(left, source), right - left + 1, to);
    } else {
      std::fill_n(to, right - left + 1, blank);
    }
  }
}

void SetShape(uint8_t start, uint8_t end) {
  Video().SetCursorShape(start, end);
}

}  // namespace

bool DecideAvoidSnow(int displayType, bool machineWithoutSnow) {
  return displayType == kDisplayCga && !machineWithoutSnow;
}

void InitialiseScreen() {
  screen = ScreenState{};
  DetectVideo();
}

void DetectVideo() {
  platform::Platform& p = platform::Current();
  platform::VideoBuffer& video = p.Video();
  screen.DisplayType = DisplayTypeOf(p.VideoAdapter());
  // A monochrome adapter has no text mode but 7, and a colour adapter cannot show mode 7.
  bool mono = screen.DisplayType == kDisplayMono;
  if (mono != (video.Mode() == 7)) video.SetMode(mono ? 7 : 3, 25);

  int mode = video.Mode() & 0x7F;
  screen.VideoMode = mode;
  screen.ScreenColumns = video.Columns();
  screen.ActivePage = 0;
  screen.VideoSegment = mode == 7 ? kMonoSegment : kColourSegment;
  screen.TextModeActive = mode <= 3 || mode == 7;
  screen.BiosRows = 24;
  if (EgaOrBetter()) {
    screen.BiosRows = video.Rows() - 1;
    // A last-row index of 42 or 49 (43 or 50 rows) sets kEightByEight in VideoMode, which
    // UnderlineCursor and SetVideoMode test.
    if (screen.BiosRows == 42 || screen.BiosRows == 49) screen.VideoMode |= kEightByEight;
  }
  // A terminal never snows.
  screen.AvoidSnow = DecideAvoidSnow(screen.DisplayType, true);

  screen.WindowMinColumn = 0;
  screen.WindowMinRow = 0;
  screen.WindowMaxColumn = video.Columns() - 1;
  screen.WindowMaxRow = video.Rows() - 1;
  // The attribute under the start-up cursor, with the blink bit cleared, becomes the text colour
  // and the colour that RestoreStartupColour returns to.
  uint8_t under_cursor = video.At(video.CursorColumn(), video.CursorRow()).attr & 0x7F;
  screen.StartupColour = under_cursor;
  screen.TextColour = under_cursor;

  // A start-up shape of 6..7 in mode 7 becomes 11..12, the shape UnderlineCursor sets for that
  // mode; a start-up shape of 0..0x67 becomes 6..7.
  if (video.CursorStart() == 0x06 && video.CursorEnd() == 0x07 && mode == 7) SetShape(0x0B, 0x0C);
  if (video.CursorStart() == 0x00 && video.CursorEnd() == 0x67) SetShape(0x06, 0x07);
}

// --- Cursor and window.

void MoveCursor(int column, int row) {
  // Window-relative: column 1 is WindowMinColumn; a position outside the window leaves the cursor
  // where it is.
  int c = screen.WindowMinColumn + column - 1;
  int r = screen.WindowMinRow + row - 1;
  if (c < screen.WindowMinColumn || c > screen.WindowMaxColumn) return;
  if (r < screen.WindowMinRow || r > screen.WindowMaxRow) return;
  Video().SetCursor(c, r);
}

void MoveCursorAbsolute(int column, int row) {
  // Screen-relative and not checked against the window: (1, 1) is the top-left cell.
  Video().SetCursor(column - 1, row - 1);
}

int CursorColumn() {
  // Window-relative and 1-based, so a cursor left of the window gives 0 or less.
  return Video().CursorColumn() - screen.WindowMinColumn + 1;
}
int CursorRow() {
  return Video().CursorRow() - screen.WindowMinRow + 1;
}
int ScreenCursorColumn() {
  return Video().CursorColumn() + 1;
}
int ScreenCursorRow() {
  return Video().CursorRow() + 1;
}
int ScreenRowCount() {
  return Video().Rows();
}

void SetTextWindow(int left, int top, int right, int bottom) {
  // A reversed or off-screen rectangle leaves the window and the cursor unchanged.
  if (left < 1 || top < 1 || left > right || top > bottom) return;
  if (right > Video().Columns() || bottom > Video().Rows()) return;
  screen.WindowMinColumn = left - 1;
  screen.WindowMinRow = top - 1;
  screen.WindowMaxColumn = right - 1;
  screen.WindowMaxRow = bottom - 1;
  Video().SetCursor(left - 1, top - 1);
}

void ClearWindow() {
  ScrollRectangle(screen.WindowMinColumn, screen.WindowMinRow, screen.WindowMaxColumn,
                  screen.WindowMaxRow, 0);
  Video().SetCursor(screen.WindowMinColumn, screen.WindowMinRow);
}

void ClearToLineEnd() {
  int column = Video().CursorColumn();
  if (column > screen.WindowMaxColumn) return;
  // PutRepeated takes 1-based positions, hence the + 1 on both.
  PutRepeated(screen.WindowMaxColumn - column + 1, ' ', Video().CursorRow() + 1, column + 1,
              screen.TextColour);
}

void InsertLine() {
  // Rows from the cursor's row down move down one, the window's last row is lost, and the cursor's
  // row is blanked.
  ScrollRectangle(screen.WindowMinColumn, Video().CursorRow(), screen.WindowMaxColumn,
                  screen.WindowMaxRow, -1);
}

void DeleteLine() {
  ScrollRectangle(screen.WindowMinColumn, Video().CursorRow(), screen.WindowMaxColumn,
                  screen.WindowMaxRow, 1);
}

void ScrollRegionUp(int left, int top, int right, int bottom, int lines) {
  // A negative count becomes 0, which blanks the whole region rather than scrolling the other way.
  ScrollRectangle(left - 1, top - 1, right - 1, bottom - 1, std::max(lines, 0));
}

void ScrollRegionDown(int left, int top, int right, int bottom, int lines) {
  ScrollRectangle(left - 1, top - 1, right - 1, bottom - 1, -std::max(lines, 0));
}

void RestoreStartupColour() {
  screen.TextColour = screen.StartupColour;
}

void SaveCursor(CursorPosition& position, CursorShape& shape) {
  position = {ScreenCursorColumn(), ScreenCursorRow()};
  shape = {Video().CursorStart(), Video().CursorEnd()};
}

void RestoreCursor(const CursorPosition& position, const CursorShape& shape) {
  MoveCursorAbsolute(position.column, position.row);
  SetShape(shape.start, shape.end);
}

void UnderlineCursor() {
  // With kEightByEight set the shape is 5..7, whatever the base mode.
  if (screen.VideoMode & kEightByEight) {
    SetShape(5, 7);
  } else if (screen.VideoMode == 7) {
    SetShape(11, 12);
  } else {
    SetShape(6, 7);
  }
}

void FullCursor() {
  SetShape(0, screen.VideoMode == 7 ? 12 : 7);
}

void NoCursor() {
  SetShape(32, Video().CursorEnd());
}

void SetVideoMode(int mode) {
  bool eight_by_eight = (mode & kEightByEight) != 0 && EgaOrBetter();
  // kEightByEight takes effect only on EGA or VGA: 50 rows on VGA, 43 on EGA, otherwise 25.
  int rows = eight_by_eight ? (screen.DisplayType == kDisplayVga ? 50 : 43) : 25;
  int bios_mode = mode & 0x7F;
  Video().SetMode(bios_mode, rows);
  if (bios_mode != 7) SetShape(eight_by_eight ? 5 : 6, 7);
  // Runs last so that the mode, rows and window are read again from the buffer after the change.
  DetectVideo();
}

// --- Cells.

void PutText(const std::string& text, int row, int column, uint8_t attribute) {
  ForCells(static_cast<int>(text.size()), row, column, [&](int i, platform::Cell& cell) {
    cell = {static_cast<uint8_t>(text[i]), attribute};
  });
}

void PutChars(const std::string& text, int row, int column) {
  ForCells(static_cast<int>(text.size()), row, column,
           [&](int i, platform::Cell& cell) { cell.ch = static_cast<uint8_t>(text[i]); });
}

void PutRepeated(int count, uint8_t character, int row, int column, uint8_t attribute) {
  ForCells(count, row, column, [&](int, platform::Cell& cell) { cell = {character, attribute}; });
}

void PutAttributes(int count, int row, int column, uint8_t attribute) {
  ForCells(count, row, column, [&](int, platform::Cell& cell) { cell.attr = attribute; });
}

void GetScreenText(int count, int row, int column, std::string& text) {
  text.clear();
  ForCells(count, row, column,
           [&](int, platform::Cell& cell) { text += static_cast<char>(cell.ch); });
}

void CopyCells(int row, int column, std::span<platform::Cell> destination) {
  ForCells(static_cast<int>(destination.size()), row, column,
           [&](int i, platform::Cell& cell) { destination[i] = cell; });
}

void CopyCells(std::span<const platform::Cell> source, int row, int column) {
  ForCells(static_cast<int>(source.size()), row, column,
           [&](int i, platform::Cell& cell) { cell = source[i]; });
}

void WindowPutText(const std::string& text, int row, int column, uint8_t attribute) {
  // The window's 0-based corner plus the 1-based row and column makes row 1, column 1 its top-left
  // cell; the attribute passes through TranslateColour.
  PutText(text, screen.WindowMinRow + row, screen.WindowMinColumn + column,
          TranslateColour(attribute));
}

void WindowPutChars(const std::string& text, int row, int column) {
  PutChars(text, screen.WindowMinRow + row, screen.WindowMinColumn + column);
}

void WindowPutRepeated(int count, uint8_t character, int row, int column, uint8_t attribute) {
  PutRepeated(count, character, screen.WindowMinRow + row, screen.WindowMinColumn + column,
              TranslateColour(attribute));
}

void WindowPutAttributes(int count, int row, int column, uint8_t attribute) {
  PutAttributes(count, screen.WindowMinRow + row, screen.WindowMinColumn + column,
                TranslateColour(attribute));
}

void WindowGetScreenText(int count, int row, int column, std::string& text) {
  GetScreenText(count, screen.WindowMinRow + row, screen.WindowMinColumn + column, text);
}

void PutCentred(uint8_t attribute, int row, const std::string& text) {
  int width = screen.WindowMaxColumn - screen.WindowMinColumn + 1;
  // A 40-column window and "Hello" give (40 - 5) / 2 + 1 = 18; text wider than the window starts
  // at column 1.
  int column = (width - static_cast<int>(text.size())) / 2 + 1;
  WindowPutText(text, row, std::max(column, 1), attribute);
}

void PutRight(uint8_t attribute, int row, const std::string& text) {
  int width = screen.WindowMaxColumn - screen.WindowMinColumn + 1;
  // The last character lands in the window's last column: width 40 and 5 characters start at
  // column 36.
  WindowPutText(text, row, std::max(width - static_cast<int>(text.size()) + 1, 1), attribute);
}

uint8_t TranslateColour(uint8_t attribute) {
  int mode = screen.VideoMode & 0xFF;
  // The attribute is changed only when TranslateColours is set and the mode is 0, 2 or 7.
  if (!screen.TranslateColours || (mode != 0 && mode != 2 && mode != 7)) return attribute;
  static constexpr uint8_t kGrey[16] = {0, 1, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 15, 15};
  // The blink bit is kept apart, so the background is a colour 0..7.
  uint8_t blink = attribute & 0x80;
  uint8_t foreground = kGrey[attribute & 0x0F];
  uint8_t background = kGrey[(attribute >> 4) & 0x07];
  // In mode 7, when both colours are non-zero, only one stays: a background other than 7 becomes
  // 0, and background 7 gets foreground 0.
  if (mode == 7 && foreground != 0 && background != 0) {
    if (background != 7) {
      background = 0;
    } else {
      foreground = 0;  // reverse video
    }
  }
  return static_cast<uint8_t>(blink | (background << 4) | foreground);
}

// --- Standard output.

namespace {

void LineFeed() {
  platform::VideoBuffer& video = Video();
  // On the window's last row or below, the window scrolls up one line and the cursor stays on its
  // row.
  if (video.CursorRow() >= screen.WindowMaxRow) {
    ScrollRectangle(screen.WindowMinColumn, screen.WindowMinRow, screen.WindowMaxColumn,
                    screen.WindowMaxRow, 1);
  } else {
    video.SetCursor(video.CursorColumn(), video.CursorRow() + 1);
  }
}

}  // namespace

void WriteChar(uint8_t ch) {
  // Every character, control codes included, goes to the transcript before it acts on the screen.
  TranscriptChar(ch);
  platform::VideoBuffer& video = Video();
  switch (ch) {
    case 7:
      platform::Current().Beep(kBiosBeepHertz, kBiosBeepMilliseconds);
      return;
    case 8:
      // Backspace stops at the window's left edge and erases nothing.
      if (video.CursorColumn() > screen.WindowMinColumn) {
        video.SetCursor(video.CursorColumn() - 1, video.CursorRow());
      }
      return;
    case 13:
      video.SetCursor(screen.WindowMinColumn, video.CursorRow());
      return;
    case 10:
      LineFeed();
      return;
    default:
      video.At(video.CursorColumn(), video.CursorRow()) = {ch, screen.TextColour};
      // A write in the window's last column wraps to its first column and then line-feeds, so the
      // window scrolls when this is its last row.
      if (video.CursorColumn() >= screen.WindowMaxColumn) {
        video.SetCursor(screen.WindowMinColumn, video.CursorRow());
        LineFeed();
      } else {
        video.SetCursor(video.CursorColumn() + 1, video.CursorRow());
      }
  }
}

void WriteText(const std::string& text) {
  for (char c : text) WriteChar(static_cast<uint8_t>(c));
}

// --- Keyboard.

bool KeyWaiting() {
  // A scan code held back from an extended key counts as a waiting key.
  return screen.PendingScanCode != 0 || platform::Current().KeyWaiting();
}

uint8_t ReadKeyCode() {
  if (screen.PendingScanCode != 0) {
    uint8_t scan = screen.PendingScanCode;
    screen.PendingScanCode = 0;
    return scan;
  }
  platform::KeyWord key = platform::Current().ReadKeyWord();
  if (key == 0) return 3;  // Ctrl-Break in the keyboard buffer
  uint8_t ch = platform::KeyChar(key);
  // An extended key returns 0 now and keeps its scan code for the next ReadKeyCode, so callers
  // read twice.
  if (ch == 0) screen.PendingScanCode = platform::KeyScan(key);
  return ch;
}

bool PeekKeyWord(uint16_t& key) {
  return platform::Current().PeekKeyWord(key);
}

uint8_t ShiftState() {
  return platform::Current().ShiftState();
}

// --- Speaker and time.

void StartTone(int hertz) {
  // Frequencies of 18 Hz or less are ignored, and a tone already started keeps its frequency and
  // start time.
  if (hertz <= 18) return;
  screen.ToneHertz = hertz;
  screen.ToneStart = platform::Current().Now();
}

void StopTone() {
  if (screen.ToneHertz == 0) return;
  double seconds = platform::Current().Now() - screen.ToneStart;
  // Nothing sounds until here: a tone held 0.25 seconds beeps for 250 milliseconds.
  platform::Current().Beep(screen.ToneHertz, static_cast<int>(seconds * 1000));
  screen.ToneHertz = 0;
}

void WaitMilliseconds(int count) {
  platform::Platform& p = platform::Current();
  // Sleep gets an end time, Now plus the count in seconds, so 1500 gives Now + 1.5.
  p.Sleep(p.Now() + count / 1000.0);
}

}  // namespace quillon::ui

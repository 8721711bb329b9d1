/*
 * Checks the screen and keyboard layer against a fake platform. It covers adapter detection and
 * video modes, cursor shapes, monochrome colour translation, text windows and teletype output,
 * scrolling, direct cell access, extended keys and timed waits. The fixture installs the fake as
 * the current platform before InitialiseScreen, which reads the adapter from it. UseAdapter
 * repeats that initialisation so the screen state matches the new adapter. Cell and Row take
 * 1-based columns and rows, while the fake's video is 0-based.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "platform/keys.h"

namespace quillon::ui {
namespace {

using platform::Adapter;
using platform::FakePlatform;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetCurrent(&fake);
    InitialiseScreen();
  }
  void TearDown() override { platform::SetCurrent(nullptr); }
  void UseAdapter(Adapter adapter) {
    fake.SetAdapter(adapter);
    InitialiseScreen();
  }
  const platform::Cell& Cell(int column, int row) { return fake.Video().At(column - 1, row - 1); }
  std::string Row(int row) { return fake.ScreenRow(row - 1); }

  FakePlatform fake;
};

TEST_F(ScreenTest, DetectionFollowsTheAdapter) {
  struct Case {
    Adapter adapter;
    int mode, displayType;
    uint16_t segment;
    uint8_t underlineStart, underlineEnd, fullEnd;
  };
  const Case cases[] = {
      {Adapter::Mono, 7, kDisplayMono, 0xB000, 11, 12, 12},
      {Adapter::Cga, 3, kDisplayCga, 0xB800, 6, 7, 7},
      {Adapter::Ega, 3, kDisplayEga, 0xB800, 6, 7, 7},
      {Adapter::Vga, 3, kDisplayVga, 0xB800, 6, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.displayType);
    UseAdapter(c.adapter);
    EXPECT_EQ(screen.VideoMode, c.mode);
    EXPECT_EQ(fake.Video().Mode(), c.mode);
    EXPECT_EQ(screen.DisplayType, c.displayType);
    EXPECT_EQ(screen.VideoSegment, c.segment);
    EXPECT_FALSE(screen.AvoidSnow);  // a terminal never snows, not even on a CGA
    UnderlineCursor();
    EXPECT_EQ(fake.Video().CursorStart(), c.underlineStart);
    EXPECT_EQ(fake.Video().CursorEnd(), c.underlineEnd);
    FullCursor();
    EXPECT_EQ(fake.Video().CursorStart(), 0);
    EXPECT_EQ(fake.Video().CursorEnd(), c.fullEnd);
    NoCursor();
    EXPECT_FALSE(fake.Video().CursorVisible());
  }
}

// The second argument set to true turns snow avoidance off even on a CGA. The other displays
// checked here never need it.
TEST_F(ScreenTest, SnowIsAvoidedOnlyOnACgaThatSnows) {
  EXPECT_TRUE(DecideAvoidSnow(kDisplayCga, false));
  EXPECT_FALSE(DecideAvoidSnow(kDisplayCga, true));  // a COMPAQ or Zenith
  EXPECT_FALSE(DecideAvoidSnow(kDisplayEga, false));
}

TEST_F(ScreenTest, EightByEightGivesLongScreensOnlyOnEgaAndVga) {
  struct Case {
    Adapter adapter;
    int rows;
    bool flag;
  };
  for (Case c : {Case{Adapter::Vga, 50, true}, Case{Adapter::Ega, 43, true},
                 Case{Adapter::Cga, 25, false}}) {
    UseAdapter(c.adapter);
    SetVideoMode(3 | kEightByEight);
    EXPECT_EQ(fake.Video().Rows(), c.rows);
    EXPECT_EQ(screen.BiosRows, c.rows - 1);
    EXPECT_EQ((screen.VideoMode & kEightByEight) != 0, c.flag);
    EXPECT_EQ(screen.WindowMaxRow, c.rows - 1);
    EXPECT_EQ(fake.Video().CursorStart(), c.flag ? 5 : 6);
    UnderlineCursor();
    EXPECT_EQ(fake.Video().CursorStart(), c.flag ? 5 : 6);
    SetVideoMode(3);
    EXPECT_EQ(fake.Video().Rows(), 25);
    EXPECT_EQ(fake.Video().CursorStart(), 6);
  }
}

// Backgrounds end up black or as reverse video 0x70, foregrounds become 0x07 or 0x0F, and the
// blink bit is kept, so 0x9F gives 0x8F.
TEST_F(ScreenTest, MonochromeTranslationOfColours) {
  UseAdapter(Adapter::Mono);
  EXPECT_EQ(TranslateColour(0x1F), 0x0F);  // bright white on blue: white on black
  EXPECT_EQ(TranslateColour(0x70), 0x70);  // reverse video stays
  EXPECT_EQ(TranslateColour(0x4F), 0x70);  // a light background becomes reverse video
  EXPECT_EQ(TranslateColour(0x09), 0x07);
  EXPECT_EQ(TranslateColour(0x0E), 0x0F);
  EXPECT_EQ(TranslateColour(0x9F), 0x8F);  // blink kept, background still black
  EXPECT_EQ(TranslateColour(0x07), 0x07);

  WindowPutText("X", 1, 1, 0x1F);  // the window twin translates
  EXPECT_EQ(Cell(1, 1).attr, 0x0F);
  PutText("Y", 1, 2, 0x1F);  // the screen operation does not
  // PutText takes the row before the column, while Cell takes the column first, so row 1, column 2
  // is Cell(2, 1).
  EXPECT_EQ(Cell(2, 1).attr, 0x1F);

  UseAdapter(Adapter::Vga);
  EXPECT_EQ(TranslateColour(0x1F), 0x1F);
}

// SetTextWindow takes 1-based left column, top row, right column and bottom row, and homes the
// cursor. MoveCursor is relative to the window, so (5, 3) in a window at 11, 6 is screen column
// 15, row 8. Moves outside the 20-by-5 window are ignored, not clamped.
TEST_F(ScreenTest, MoveCursorStaysInsideTheWindow) {
  SetTextWindow(11, 6, 30, 10);
  EXPECT_EQ(ScreenCursorColumn(), 11);
  EXPECT_EQ(ScreenCursorRow(), 6);
  MoveCursor(5, 3);
  EXPECT_EQ(ScreenCursorColumn(), 15);
  EXPECT_EQ(ScreenCursorRow(), 8);
  EXPECT_EQ(CursorColumn(), 5);
  EXPECT_EQ(CursorRow(), 3);
  for (auto [column, row] : {std::pair{21, 1}, std::pair{1, 6}, std::pair{0, 1}}) {
    MoveCursor(column, row);
    EXPECT_EQ(CursorColumn(), 5);
    EXPECT_EQ(CursorRow(), 3);
  }
  // The bounds are kept 0-based, so columns 11 to 30 read as 10 to 29, and both bad calls leave
  // them as they were.
  SetTextWindow(30, 6, 11, 10);  // corners out of order: ignored
  SetTextWindow(1, 1, 81, 25);   // off the screen: ignored
  EXPECT_EQ(screen.WindowMinColumn, 10);
  EXPECT_EQ(screen.WindowMaxColumn, 29);
}

// Z goes into column 10 of row 3, the window's last cell, and the cursor wraps past the bottom.
// The window scrolls up one row: "first" is lost, "second" moves to row 1 and Z to row 2. The
// cursor ends at column 1 of the blank row 3.
TEST_F(ScreenTest, TeletypeWritesScrollFromTheLastCell) {
  SetTextWindow(1, 1, 10, 3);
  screen.TextColour = 0x1E;
  WriteText("first\r\nsecond\r\n");
  MoveCursor(10, 3);
  WriteChar('Z');
  EXPECT_EQ(Row(1).substr(0, 10), "second    ");
  EXPECT_EQ(Row(2).substr(0, 10), "         Z");
  EXPECT_EQ(Row(3).substr(0, 10), "          ");
  EXPECT_EQ(Cell(10, 2).attr, 0x1E);
  EXPECT_EQ(Cell(1, 3).attr, 0x1E);                    // the freed row is blanked in TextColour
  EXPECT_EQ(Row(1).substr(10), std::string(70, ' '));  // outside the window untouched
  EXPECT_EQ(ScreenCursorColumn(), 1);
  EXPECT_EQ(ScreenCursorRow(), 3);

  // Backspace moves left without erasing, so after "ab" two backspaces put c over a, leaving "cb".
  // Character 7 beeps instead of printing.
  WriteText("ab\b\bc");  // backspace stops at the window's left edge
  WriteChar(8);
  WriteChar(8);
  EXPECT_EQ(Row(3).substr(0, 3), "cb ");
  EXPECT_EQ(ScreenCursorColumn(), 1);
  WriteChar(7);
  EXPECT_EQ(fake.BeepCount(), 1);
}

// ScrollRegionUp takes left column, top row, right column, bottom row and a line count. Scrolling
// rows 1 to 5 up by 2 puts 3 on row 1 and blanks rows 4 and 5.
TEST_F(ScreenTest, ScrollingRegionsAndLines) {
  for (int row = 1; row <= 5; ++row) PutText(std::string(1, '0' + row), row, 1, 0x07);
  ScrollRegionUp(1, 1, 1, 5, 2);
  EXPECT_EQ(Row(1)[0], '3');
  EXPECT_EQ(Row(3)[0], '5');
  EXPECT_EQ(Row(4)[0], ' ');
  ScrollRegionDown(1, 1, 1, 5, 1);
  EXPECT_EQ(Row(1)[0], ' ');
  EXPECT_EQ(Row(2)[0], '3');
  ScrollRegionUp(1, 1, 1, 5, 0);  // 0 lines blanks the whole rectangle
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(Row(row)[0], ' ');

  for (int row = 1; row <= 4; ++row) PutText(std::string(1, 'a' + row - 1), row, 1, 0x07);
  // InsertLine and DeleteLine act at the cursor row and only inside the window. Inserting at row 2
  // pushes b down and drops c off the window's last row. Deleting brings b back and blanks row 3,
  // while d on row 4 stays.
  SetTextWindow(1, 1, 80, 3);
  MoveCursor(1, 2);
  InsertLine();
  EXPECT_EQ(Row(1)[0], 'a');
  EXPECT_EQ(Row(2)[0], ' ');
  EXPECT_EQ(Row(3)[0], 'b');
  DeleteLine();
  EXPECT_EQ(Row(2)[0], 'b');
  EXPECT_EQ(Row(3)[0], ' ');
  EXPECT_EQ(Row(4)[0], 'd');  // below the window: untouched
}

// Hello from row 3, column 78 fills columns 78 to 80 with "Hel", so "lo" lands in columns 1 and 2
// of row 4. "End" at column 79 of row 25 keeps only "En".
TEST_F(ScreenTest, CellOperations) {
  PutText("Hello", 3, 78, 0x1F);  // runs on into the next row, as in video memory
  std::string text;
  GetScreenText(5, 3, 78, text);
  EXPECT_EQ(text, "Hello");
  EXPECT_EQ(Cell(2, 4).ch, 'o');
  PutText("End", 25, 79, 0x07);  // nothing past the end of the screen
  EXPECT_EQ(Row(25).substr(78), "En");

  // PutAttributes changes only attributes and PutChars only characters, so each cell keeps its
  // other half.
  PutAttributes(3, 3, 78, 0x4E);
  EXPECT_EQ(Cell(80, 3).attr, 0x4E);
  EXPECT_EQ(Cell(80, 3).ch, 'l');
  PutChars("J", 3, 78);
  EXPECT_EQ(Cell(78, 3).attr, 0x4E);
  EXPECT_EQ(Cell(78, 3).ch, 'J');

  // Reading into the vector saves columns 78 to 80 of row 3 and column 1 of row 4. PutRepeated
  // then overwrites those same four cells, and writing the span back restores both characters and
  // attributes.
  std::vector<platform::Cell> saved(4);
  CopyCells(3, 78, saved);
  PutRepeated(4, 0xC4, 3, 78, 0x09);
  EXPECT_EQ(Cell(1, 4).ch, 0xC4);
  CopyCells(std::span<const platform::Cell>(saved), 3, 78);
  EXPECT_EQ(Cell(78, 3), (platform::Cell{'J', 0x4E}));
  EXPECT_EQ(Cell(1, 4), (platform::Cell{'l', 0x1F}));

  // PutCentred and PutRight take a window row. Mid at window columns 19 to 21 is screen columns 39
  // to 41, and Right ends at the window's last column, screen column 60.
  SetTextWindow(21, 5, 60, 10);
  PutCentred(0x0E, 2, "Mid");  // window 40 wide: columns 19..21 of the window
  EXPECT_EQ(Row(6).substr(38, 3), "Mid");
  PutRight(0x0E, 3, "Right");
  EXPECT_EQ(Row(7).substr(55, 5), "Right");
  WindowGetScreenText(3, 2, 19, text);
  EXPECT_EQ(text, "Mid");
}

// Each extended key is read as 0 and then as its scan code, and KeyWaiting stays true between the
// two reads.
TEST_F(ScreenTest, ExtendedKeysAreReadTwice) {
  for (uint8_t scan : {platform::scan::kF1, platform::scan::kF10, platform::scan::kAltF8,
                       platform::scan::kAltF9, platform::scan::kAltF10}) {
    fake.PressScan(scan);
  }
  fake.TypeText("q");
  for (int expected : {59, 68, 111, 112, 113}) {
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(ReadKeyCode(), 0);
    EXPECT_TRUE(KeyWaiting());  // the pending scan code counts as a key
    EXPECT_EQ(ReadKeyCode(), expected);
  }
  EXPECT_EQ(ReadKeyCode(), 'q');
  fake.PressKey(0);  // Ctrl-Break in the keyboard buffer
  EXPECT_EQ(ReadKeyCode(), 3);
  EXPECT_FALSE(KeyWaiting());
}

// WaitMilliseconds advances the fake clock by 0.25 seconds without taking the queued key. A 2000
// tone held for 20 ms counts as one beep.
TEST_F(ScreenTest, WaitingAndTonesLetTheClockRunWithAKeyQueued) {
  fake.TypeText("x");
  WaitMilliseconds(250);
  EXPECT_DOUBLE_EQ(fake.Now(), 0.25);
  EXPECT_TRUE(KeyWaiting());  // the key stays for the next read
  StartTone(18);              // too low: nothing
  StopTone();
  EXPECT_EQ(fake.BeepCount(), 0);
  StartTone(2000);
  WaitMilliseconds(20);
  StopTone();
  EXPECT_EQ(fake.BeepCount(), 1);
}

// InitialiseScreen takes the attribute at the top-left cell and drops the blink bit, so 0x9E gives
// 0x1E. RestoreStartupColour makes that the text colour again, and ClearWindow then fills the
// screen with it down to the last cell.
TEST_F(ScreenTest, StartupColourComesFromTheCellUnderTheCursor) {
  fake.Video().At(0, 0).attr = 0x9E;
  InitialiseScreen();
  EXPECT_EQ(screen.StartupColour, 0x1E);  // blink removed
  screen.TextColour = 0x70;
  RestoreStartupColour();
  EXPECT_EQ(screen.TextColour, 0x1E);
  ClearWindow();
  EXPECT_EQ(Cell(80, 25), (platform::Cell{' ', 0x1E}));
}

}  // namespace
}  // namespace quillon::ui

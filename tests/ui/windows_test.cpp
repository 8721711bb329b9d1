/*
 * Tests the window layer on the fake screen. Opening a window keeps the cells it covers, and
 * closing it puts back those cells along with the cursor position, cursor visibility, text colour
 * and text window, in nested order. Other tests cover saving and restoring the whole screen,
 * including the BIOS-mode path, and choosing the long-screen mode by adapter and settings. Message
 * box lines break at blanks, and the message box and yes/no question read keys without acting on
 * hot keys.
 */
#include "ui/windows.h"

#include "platform/keys.h"

#include "ui/colours.h"
#include "ui/menu_screen.h"
#include "ui/message_box.h"
#include "ui/ui_fixture.h"

namespace quillon::ui {
namespace {

using WindowsTest = UiTest;

TEST_F(WindowsTest, NestedWindowsPutBackWhatTheyCovered) {
  ClearScreenWithBanner();
  BeginMenuScreen("Main menu", true, 3, 1, 24, 39);
  PlaceCommandCursor();
  screen.TextColour = 0x1E;
  UnderlineCursor();
  // The snapshot is taken after the colour and cursor are set, so the final comparisons cover
  // everything the closes must restore.
  auto before = Snapshot();

  WindowRecord outer, inner;
  OpenMenuWindow("Choose", outer, 8, 10, 16, 50);
  EXPECT_TRUE(outer.Open);
  EXPECT_EQ(Text(8, 10, 10), "\xDA\xC4 Choose ");
  EXPECT_EQ(Text(16, 12, 11), "Command [ ]");
  EXPECT_EQ(Cell(11, 9), (platform::Cell{' ', 0x07}));  // cleared in colour 1
  EXPECT_EQ(screen.TextColour, Colour(kNormalColour));
  // The margin is the window's left edge, 10, plus 2: the border and one padding column.
  EXPECT_EQ(state.LeftMargin, 12);
  // The cursor is hidden before the inner window, so the inner close leaves it hidden, while the
  // outer close brings back the visible cursor it found.
  NoCursor();
  OpenWindow(inner, 10, 30, 14, 70, true);
  // The cursor starts inside the border: column 30 + 2 = 32 and row 10 + 1 = 11.
  EXPECT_EQ(ScreenCursorColumn(), 32);
  EXPECT_EQ(ScreenCursorRow(), 11);
  EXPECT_EQ(screen.WindowMaxRow, 24);  // the text window is back to what it was
  CloseWindow(inner);
  EXPECT_EQ(Text(8, 10, 10), "\xDA\xC4 Choose ");
  EXPECT_FALSE(fake.Video().CursorVisible());
  CloseWindow(outer);
  EXPECT_EQ(Snapshot(), before);
  // This is the command cursor placed before the outer window opened.
  EXPECT_EQ(ScreenCursorColumn(), 12);
  EXPECT_EQ(ScreenCursorRow(), 24);
  EXPECT_TRUE(fake.Video().CursorVisible());
  EXPECT_EQ(screen.TextColour, 0x1E);
  CloseWindow(outer);  // a second close does nothing
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(WindowsTest, AWindowOffTheScreenIsNotOpened) {
  auto before = Snapshot();
  WindowRecord window;
  // Rows 20 to 30 run past the 25 screen rows, so nothing is saved or drawn.
  OpenWindow(window, 20, 10, 30, 40, true);
  EXPECT_FALSE(window.Open);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(WindowsTest, SaveAndRestoreTheWholeScreen) {
  ClearScreenWithBanner();
  SetTextWindow(1, 3, 80, 24);
  MoveCursor(5, 6);
  screen.TextColour = 0x03;
  ScreenBuffer buffer;
  SaveScreen(buffer);
  auto before = Snapshot();
  SetTextWindow(1, 1, 80, 25);
  screen.TextColour = 0x07;
  ClearWindow();
  RestoreScreen(buffer);
  EXPECT_EQ(Snapshot(), before);
  // MoveCursor counts from the text window, so window top 3 + row 6 - 1 = screen row 8.
  EXPECT_EQ(ScreenCursorRow(), 8);
  EXPECT_EQ(ScreenCursorColumn(), 5);
  EXPECT_EQ(screen.TextColour, 0x03);
  // SetTextWindow took top row 3, which is kept here as 2, counted from zero.
  EXPECT_EQ(screen.WindowMinRow, 2);

  state.UseBios = true;  // "/V": no whole-screen restore, a note and a tone instead
  ClearWindow();
  RestoreScreen(buffer);
  // With UseBios the note goes into the banner row in the banner colour, and the cleared rows
  // below stay blank.
  EXPECT_EQ(Text(1, 1, 8), "wBIOS1. ");
  EXPECT_EQ(Cell(1, 1).attr, Colour(kBannerColour));
  EXPECT_EQ(Text(2, 1, 10), std::string(10, ' '));
  EXPECT_EQ(fake.BeepCount(), 1);
}

TEST_F(WindowsTest, LongScreenFollowsTheSettings) {
  struct Case {
    platform::Adapter adapter;
    bool longScreen, keepMode, useBios;
    int rows, midRow;
  };
  // VGA gives 50 rows and EGA 43, while CGA, a cleared LongScreenEga, KeepVideoMode or UseBios
  // leave 25. MidRow is half the rows rounded up: 50 gives 25, 43 gives 22, 25 gives 13.
  const Case cases[] = {
      {platform::Adapter::Vga, true, false, false, 50, 25},
      {platform::Adapter::Ega, true, false, false, 43, 22},
      {platform::Adapter::Cga, true, false, false, 25, 13},
      {platform::Adapter::Vga, false, false, false, 25, 13},
      {platform::Adapter::Vga, true, true, false, 25, 13},
      {platform::Adapter::Vga, true, false, true, 25, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    fake.SetAdapter(c.adapter);
    // Initialising again makes each case start from the new adapter at 25 rows.
    InitialiseScreen();
    Initialise();
    state.LongScreenEga = c.longScreen;
    state.KeepVideoMode = c.keepMode;
    state.UseBios = c.useBios;
    EnterLongScreen();
    EXPECT_EQ(state.ScreenRows, c.rows);
    EXPECT_EQ(fake.Video().Rows(), c.rows);
    EXPECT_EQ(state.MidRow, c.midRow);
    // In every case, leaving long screen restores the 25-row layout.
    LeaveLongScreen();
    EXPECT_EQ(state.ScreenRows, 25);
    EXPECT_EQ(fake.Video().Rows(), 25);
    EXPECT_EQ(state.MidRow, 13);
  }
}

TEST_F(WindowsTest, MessageLinesBreakAtBlanks) {
  // An 80-character message of words: with "  Press any key..." it needs three lines.
  std::string text =
      "The modem did not answer the reset command; check the port and the cable first.";
  // Padding with '!' brings the message to exactly 80 characters, ending in a run with no blank to
  // break at.
  text += std::string(80 - text.size(), '!');
  ASSERT_EQ(text.size(), 80u);
  auto lines = MessageBoxLines(text);
  ASSERT_EQ(lines.size(), 3u);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 35u);
    joined += line;
  }
  // The joined lines equal the input plus the prompt, so breaking loses no characters and each
  // blank stays at the end of its line.
  EXPECT_EQ(joined, text + "  Press any key...");
  EXPECT_EQ(lines[0], "The modem did not answer the reset ");
  EXPECT_EQ(lines[1], "command; check the port and the ");

  // With no blank at all, the line is cut at 35 and the remaining 5 characters start the next
  // line.
  auto unbroken = MessageBoxLines(std::string(40, 'x'));
  EXPECT_EQ(unbroken[0], std::string(35, 'x'));
  ASSERT_EQ(unbroken.size(), 2u);
  EXPECT_EQ(unbroken[1], "xxxxx  Press any key...");
}

TEST_F(WindowsTest, MessageBoxWaitsForAnyKeyWithoutHotKeys) {
  ClearScreenWithBanner();
  auto before = Snapshot();
  // The callback checks the box while it waits for its key. The box spans columns 20 to 60, with
  // text from column 22 on row 12.
  fake.Then([&] {
    EXPECT_EQ(Text(10, 20, 41), "\xDA" + std::string(39, '\xC4') + "\xBF");
    // Each line is padded with blanks to the 35-column width.
    EXPECT_EQ(Text(12, 22, 35), "You must first use F6 to add one   ");
    EXPECT_EQ(Text(13, 22, 33), "or more GuildHouses.  Press any  ");
    EXPECT_EQ(Text(14, 22, 7), "key... ");
    EXPECT_EQ(Cell(22, 12).attr, 0x03);
    EXPECT_EQ(Text(16, 20, 1), "\xC0");
  });
  fake.PressScan(platform::scan::kAltF9);
  MessageBox("You must first use F6 to add one or more GuildHouses.");
  EXPECT_FALSE(state.ExitRequested);  // Alt-F9 is an ordinary key here
  EXPECT_FALSE(KeyWaiting());         // its scan code was read too
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(WindowsTest, YesNoQuestionTakesOnlyItsAnswers) {
  ClearScreenWithBanner();
  auto before = Snapshot();
  struct Case {
    const char* keys;
    bool answer;
  };
  // 'x' and 'q' are ignored until a Y or N arrives, and Esc counts as no.
  for (Case c : {Case{"xy", true}, Case{"Y", true}, Case{"qn", false}, Case{"\x1b", false}}) {
    SCOPED_TRACE(c.keys);
    fake.Then([&] {
      EXPECT_EQ(Text(12, 22, 35), "A call is in progress. Log off and ");
      EXPECT_EQ(Text(13, 22, 16), "exit?  (Y/N)    ");
    });
    fake.PressScan(platform::scan::kAltF9);  // neither an answer nor a hot key here
    fake.TypeText(c.keys);
    EXPECT_EQ(AskYesNo("A call is in progress. Log off and exit?"), c.answer);
    EXPECT_FALSE(state.ExitRequested);
    EXPECT_FALSE(KeyWaiting());
    // The screen is back to its state before the question after every case.
    EXPECT_EQ(Snapshot(), before);
  }
}

}  // namespace
}  // namespace quillon::ui

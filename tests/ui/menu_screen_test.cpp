/*
 * Checks the drawing helpers for menu screens on a fake screen: the banner, framed menus with
 * headings and options, activity marks, form labels, the status area and the help lines. Each test
 * draws something, then reads characters and attributes back by row and column. The last test sets
 * ExitRequested and confirms that none of these helpers changes the screen.
 */
#include "ui/menu_screen.h"

#include "ui/colours.h"
#include "ui/help_lines.h"
#include "ui/ui_fixture.h"
#include "ui/windows.h"

namespace quillon::ui {
namespace {

using MenuScreenTest = UiTest;

// The banner fills row 1 with the title centred in 80 columns, and the rows below are in plain
// 0x07. Switching to a monochrome adapter and initialising both the screen and this module again
// selects the monochrome default table, in which the banner is reverse video.
TEST_F(MenuScreenTest, BannerInTheColourSetOfTheAdapter) {
  ClearScreenWithBanner();
  EXPECT_EQ(Row(1), std::string(34, ' ') + "Quillon 1.01" + std::string(34, ' '));
  EXPECT_EQ(Cell(1, 1).attr, 0x4F);
  EXPECT_EQ(Cell(80, 1).attr, 0x4F);
  EXPECT_EQ(Cell(1, 2).attr, 0x07);

  fake.SetAdapter(platform::Adapter::Mono);
  InitialiseScreen();
  Initialise();
  EXPECT_EQ(state.AttributeTable, kMonochromeDefaults);
  ClearScreenWithBanner();
  EXPECT_EQ(Cell(40, 1).attr, 0x70);  // reverse video on the monochrome screen
  EXPECT_EQ(TranslateColour(Colour(kBannerColour)), 0x70);
}

// With a title, the frame spans columns 1 to 39 on rows 3 to 12. The title sits in the top edge in
// its own colour, and the Command prompt sits in the bottom edge. The cursor starts one row below
// the top edge, two columns in.
TEST_F(MenuScreenTest, MenuFrameHeadingsAndOptions) {
  ClearScreenWithBanner();
  BeginMenuScreen("Test menu", true, 3, 1, 12, 39);
  EXPECT_EQ(Text(3, 1, 39), "\xDA\xC4 Test menu " + std::string(25, '\xC4') + "\xBF");
  EXPECT_EQ(Cell(1, 3).attr, 0x09);
  EXPECT_EQ(Cell(3, 3).attr, 0x0E);  // title with its blanks in colour 4
  EXPECT_EQ(Cell(13, 3).attr, 0x0E);
  EXPECT_EQ(Cell(14, 3).attr, 0x09);
  EXPECT_EQ(Text(7, 1, 1), "\xB3");
  EXPECT_EQ(Text(7, 39, 1), "\xB3");
  EXPECT_EQ(Text(12, 1, 39),
            "\xC0\xC4"
            "Command [ ]" +
                std::string(25, '\xC4') + "\xD9");
  EXPECT_EQ(ScreenCursorRow(), 4);
  EXPECT_EQ(ScreenCursorColumn(), 3);

  // Options are indented two columns, with the key and the label in different colours. After Next:
  // the cursor is on the row below it.
  MenuHeading("Section:");  // one blank row in front of a heading
  MenuOption("A", "First");
  MenuOption("Esc", "Back");
  CursorPosition up{ScreenCursorColumn(), ScreenCursorRow() - 1};
  MoveCursorAbsolute(up.column, up.row);
  MenuHeading("Next:");  // moved up one row: no blank row
  EXPECT_EQ(Text(5, 3, 8), "Section:");
  EXPECT_EQ(Cell(3, 5).attr, 0x1F);
  EXPECT_EQ(Text(6, 3, 10), "  A First ");
  EXPECT_EQ(Cell(5, 6).attr, 0x0B);
  EXPECT_EQ(Cell(7, 6).attr, 0x0A);
  EXPECT_EQ(Text(7, 5, 8), "Esc Back");
  EXPECT_EQ(Text(8, 3, 5), "Next:");
  EXPECT_EQ(ScreenCursorRow(), 9);

  // The cursor goes inside the brackets of the Command prompt on the bottom edge.
  PlaceCommandCursor();
  EXPECT_EQ(ScreenCursorRow(), 12);
  EXPECT_EQ(ScreenCursorColumn(), 12);
  EXPECT_EQ(ReadScreenChar(12, 11), '[');
}

// ShowOptionMark draws a mark before the next option only when ActivityFlag returns true for its
// number. Otherwise blanks take its place, so the options still line up. MenuOptionMarked indents
// further and leaves its mark blank for an unset flag.
TEST_F(MenuScreenTest, ActivityMarksFollowTheFlags) {
  state.ActivityFlag = [](int flag) { return flag == 2; };
  BeginMenuScreen("", false, 3, 1, 12, 39);
  ShowOptionMark(1);
  MenuOption("O", "Unmarked");
  ShowOptionMark(2);
  MenuOption("P", "Marked");
  MenuOptionMarked(2, " ", "Flag two");
  MenuOptionMarked(3, " ", "Flag three");
  EXPECT_EQ(Text(4, 3, 12), "  O Unmarked");
  EXPECT_EQ(Text(5, 3, 10), "\xAF P Marked");
  EXPECT_EQ(Cell(3, 5).attr, 0x0A);
  EXPECT_EQ(Text(6, 3, 14), "    \x04 Flag two");
  EXPECT_EQ(Cell(7, 6).attr, 0x0A);
  EXPECT_EQ(Text(7, 3, 16), "      Flag three");
  EXPECT_EQ(ScreenCursorRow(), 8);
  EXPECT_EQ(ScreenCursorColumn(), 3);
}

// On row 25, NextLine leaves the cursor where it was instead of moving past the last row.
TEST_F(MenuScreenTest, NextLineStopsOnTheLastRow) {
  state.LeftMargin = 5;
  MoveCursorAbsolute(9, 25);
  NextLine();
  EXPECT_EQ(ScreenCursorRow(), 25);
  EXPECT_EQ(ScreenCursorColumn(), 9);
}

// Opening a window resets FieldCount. Each FormLabel then numbers its field from 1 and records
// where its value starts, one column past the label and a blank. Name: at column 12 puts the value
// at 18, and Phone: puts it at 19.
TEST_F(MenuScreenTest, FormLabelsRecordTheirFields) {
  WindowRecord window;
  state.FieldCount = 7;
  OpenWindow(window, 5, 10, 12, 60, true);
  EXPECT_EQ(state.FieldCount, 0);
  FormLabel("Name:", "Anne");
  FormLabel("Phone:", "5551212");
  EXPECT_EQ(state.FieldCount, 2);
  EXPECT_EQ(state.FieldPositions[1].column, 18);
  EXPECT_EQ(state.FieldPositions[1].row, 6);
  EXPECT_EQ(state.FieldPositions[2].column, 19);
  EXPECT_EQ(state.FieldPositions[2].row, 7);
  EXPECT_EQ(Text(7, 12, 14), "Phone: 5551212");
  EXPECT_EQ(Cell(12, 7).attr, 0x0B);
  EXPECT_EQ(Cell(19, 7).attr, 0x0A);
}

// Status text goes into columns 60 to 79 of row 25 in the banner attribute. It is centred when
// shorter than 20 and cut to 20 characters when longer, and column 80 keeps its attribute.
TEST_F(MenuScreenTest, StatusTextIsCutAndCentred) {
  ShowStatus("Dialling");
  EXPECT_EQ(Text(25, 60, 20), "      Dialling      ");
  EXPECT_EQ(Cell(60, 25).attr, 0x4F);
  EXPECT_EQ(Cell(79, 25).attr, 0x4F);
  EXPECT_EQ(Cell(80, 25).attr, 0x07);
  ShowStatus("A status much longer than twenty");
  EXPECT_EQ(Text(25, 60, 20), "A status much longer");
}

// BeginBottomHelp(2) blanks the bottom two rows, and items fill each column top to bottom before
// moving right. Each key starts two columns into its column. For the first pair, A One and B Two
// both measure 4, giving a width of 8. Afterwards LeftMargin holds the column after the last one,
// and the cursor is back on row 24.
TEST_F(MenuScreenTest, TwelveBottomHelpItemsFillSixColumns) {
  ClearScreenWithBanner();
  PutText("old", 24, 1, 0x1F);
  BeginBottomHelp(2);
  EXPECT_EQ(Text(24, 1, 3), "   ");
  EXPECT_EQ(Cell(1, 24).attr, 0x07);
  const char* keys[] = {"A", "B", "Esc", "D", "E", "F", "G", "H", "I", "J", "K", "Ctrl-L"};
  const char* labels[] = {"One",   "Two", "Three", "Four", "Five",   "Six",
                          "Seven", "Ei",  "Nine",  "Ten",  "Eleven", "Twelve"};
  for (int i = 0; i < 12; ++i) BottomHelpItem(keys[i], labels[i]);
  // Column widths: the widest item of each pair plus 4.
  int widths[] = {8, 12, 9, 10, 9, 16};
  int margin = 1;
  for (int column = 0; column < 6; ++column) {
    SCOPED_TRACE(column);
    for (int row = 0; row < 2; ++row) {
      int i = column * 2 + row;
      std::string key = keys[i];
      EXPECT_EQ(Text(24 + row, margin + 2, static_cast<int>(key.size())), key);
      EXPECT_EQ(Cell(margin + 2, 24 + row).attr, 0x0B);
    }
    margin += widths[column];
  }
  EXPECT_EQ(state.LeftMargin, margin);
  EXPECT_EQ(ScreenCursorRow(), 24);
}

// BeginTopHelpLine blanks row 2, wiping the junk left at column 30. The items are written there
// without moving the cursor away from column 10, row 15.
TEST_F(MenuScreenTest, TopHelpItemsLeaveTheCursorAlone) {
  PutText("junk", 2, 30, 0x1F);
  MoveCursorAbsolute(10, 15);
  BeginTopHelpLine();
  TopHelpItem("Esc", "Abort");
  TopHelpItem("F10", "Look back");
  EXPECT_EQ(Row(2).substr(0, 30), "  Esc Abort   F10 Look back   ");
  EXPECT_EQ(Text(2, 30, 4), "    ");
  EXPECT_EQ(ScreenCursorColumn(), 10);
  EXPECT_EQ(ScreenCursorRow(), 15);
}

// OpenWindow also declines to open, leaving window.Open false, and CloseWindow on such a window
// changes nothing.
TEST_F(MenuScreenTest, NothingIsDrawnWhileExitIsRequested) {
  ClearScreenWithBanner();
  auto before = Snapshot();
  state.ExitRequested = true;
  state.ActivityFlag = [](int) { return true; };
  ClearScreenWithBanner();
  BeginMenuScreen("Menu", true, 3, 1, 24, 39);
  MenuHeading("Heading");
  ShowOptionMark(1);
  MenuOption("A", "Option");
  BeginBottomHelp(2);
  BottomHelpItem("Esc", "Back");
  WindowRecord window;
  OpenWindow(window, 5, 5, 10, 40, true);
  EXPECT_FALSE(window.Open);
  CloseWindow(window);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace quillon::ui

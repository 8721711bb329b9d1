/*
 * Tests the Terminal menu on the shared terminal fixture. Each test queues keystrokes and
 * `fake.Then` checks, which run at their place in the input. It then calls `TerminalMenu()`, which
 * returns once a key sets `settings::state.NavigationCode`. The tests cover the menu's layout and
 * colours, an ASCII capture appended to an existing file, the banner reader, and sending an ASCII
 * file.
 */
#include "comm/terminal_menu.h"

#include <string>

#include "comm/terminal_fixture.h"
#include "frame/main_menu.h"
#include "settings/program_state.h"
#include "ui/colours.h"

namespace quillon::comm {
namespace {

namespace scan = platform::scan;

using TerminalMenuTest = TerminalTest;

TEST_F(TerminalMenuTest, DrawsItsOptionsInTheMenuColours) {
  fake.Then([&] {
    // The 40 columns checked are 2 corner bytes, the 15-character title, 21 fill bytes, the
    // closing corner and the blank after it.
    EXPECT_EQ(Row(3).substr(0, 40), "\xDA\xC4 Terminal menu " + std::string(21, '\xC4') + "\xBF ");
    EXPECT_EQ(Row(5).substr(0, 21), "\xB3 Terminal options:  ");
    EXPECT_EQ(Row(6).substr(0, 21), "\xB3   T Terminal mode  ");
    EXPECT_EQ(Row(9).substr(0, 21), "\xB3   H Hang up        ");
    EXPECT_EQ(Row(11).substr(0, 16), "\xB3 Disk options: ");
    EXPECT_EQ(Row(12).substr(0, 27), "\xB3   A Begin ASCII capture  ");
    EXPECT_EQ(Row(15).substr(0, 37), "\xB3   F Xmodem Download (w/1K blocks)  ");
    EXPECT_EQ(Row(17).substr(0, 35), "\xB3   I Xmodem Upload (w/1K blocks)  ");
    EXPECT_EQ(Row(19).substr(0, 14), "\xB3 Navigation: ");
    EXPECT_EQ(Row(21).substr(0, 36), "\xB3    F3 Go to Miscellaneous Options ");
    EXPECT_EQ(Row(22).substr(0, 27), "\xB3   Esc Return to Main menu");
    EXPECT_EQ(Row(24).substr(0, 14),
              "\xC0\xC4"
              "Command [ ]\xC4");
    // `AttrAt` takes the column first and the row second, as the row loops in the terminal mode
    // tests show.
    EXPECT_EQ(fake.AttrAt(3, 2), ui::Colour(ui::kTitleColour));
    EXPECT_EQ(fake.AttrAt(2, 4), ui::Colour(ui::kHeadingColour));
    EXPECT_EQ(fake.AttrAt(4, 5), ui::Colour(ui::kKeyColour));
    EXPECT_EQ(fake.AttrAt(6, 5), ui::Colour(ui::kLabelColour));
    EXPECT_EQ(fake.AttrAt(0, 10), ui::Colour(ui::kFrameColour));
    EXPECT_EQ(Row(25).substr(0, 4), "Off ");
    EXPECT_EQ(ui::state.HelpTopic, "");  // set only when a key is read
  });
  // F3 is queued before the menu runs, so the menu draws once and then leaves through its
  // Navigation key.
  fake.PressScan(scan::F(3));
  TerminalMenu();
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMiscOptionsMenu);
  EXPECT_EQ(settings::state.CurrentGuildHouse, -1);
  // `HelpTopic` was still empty inside the drawing check and is set here, so the menu sets it when
  // it reads the key.
  EXPECT_EQ(ui::state.HelpTopic, "Terminal menu");
}

TEST_F(TerminalMenuTest, AsciiCaptureAppendsTheReceivedLinesToTheNamedFile) {
  // The existing "earlier" line must survive, which shows the capture appends instead of
  // overwriting.
  ASSERT_EQ(platform::dos::WriteWholeFile("CAP.TXT", "earlier\r\n"), platform::dos::kOk);
  fake.TypeText("a");
  fake.TypeText("cap.txt");
  Press(kEnter);
  fake.TypeText("a");  // "File already exists!": append
  fake.Then([&] {
    EXPECT_EQ(Row(12).substr(0, 25), "\xB3   A End ASCII capture  ");
    // The status row reports the capture, at 0 before any line has been received.
    EXPECT_NE(Row(25).find("Capture 0 "), std::string::npos);
    // Lines received while an on-line operation runs.
    Receive("first line\r\nsecond line   \r\n");
    ProcessAll();
  });
  // The same key ends the capture, and the label goes back to "Begin".
  fake.TypeText("A");
  fake.Then([&] { EXPECT_EQ(Row(12).substr(0, 27), "\xB3   A Begin ASCII capture  "); });
  Press(kEsc);
  TerminalMenu();
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  EXPECT_FALSE(session.CaptureOn);
  // "second line   " is stored as "second line", so trailing blanks are dropped from captured
  // lines.
  EXPECT_EQ(FileText("CAP.TXT"), "earlier\r\nfirst line\r\nsecond line\r\n");
}

TEST_F(TerminalMenuTest, BShowsTheBannerOfTheLastLogOnFromHere) {
  ASSERT_EQ(platform::dos::WriteWholeFile("QUILLON.BTN", "Welcome to Orvia\r\n"),
            platform::dos::kOk);
  fake.TypeText("b");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Welcome to Orvia")); });
  Press(kEsc);  // leaves the reader
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Terminal options:")); });
  Press(kEsc);
  TerminalMenu();
}

TEST_F(TerminalMenuTest, SendAsciiFileSendsEachLineWithALineFeedThenTerminalModeFollows) {
  ASSERT_EQ(platform::dos::WriteWholeFile("NOTE.TXT", "HELP\r\n\r\nDIR\r\n"), platform::dos::kOk);
  Connect();
  fake.TypeText("s");
  fake.TypeText("note.txt\r");
  TerminalMenu();
  fake.Advance(2);
  // An empty line goes out as one blank; each line waits for the service's line feed.
  EXPECT_EQ(SentSinceConnect(), "HELP\n\r \n\rDIR\n\r");
  // After the file has gone out, the menu hands over to terminal mode.
  EXPECT_EQ(settings::state.NavigationCode, settings::kToTerminalMode);
}

}  // namespace
}  // namespace quillon::comm

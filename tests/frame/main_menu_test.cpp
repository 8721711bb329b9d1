/*
 * Checks the main menu's layout, colours and key handling on the fake platform. DrawMainMenu alone
 * is checked cell by cell through Row, Text and Cell. MainMenu and RunDispatchLoop run against
 * queued keys, with Then checks made where the program waits for input. MainMenu returns true when
 * a section it opened has closed and the menu came back, and false when the program is to end.
 * Most key tests also check that NavigationCode is back at 0 and that no queued key is left over.
 */
#include "frame/main_menu.h"

#include "frame/frame_fixture.h"
#include "mail/reader_bases.h"
#include "platform/dos_files.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "script/script_state.h"
#include "settings/guildhouse_table.h"
#include "ui/menu_state.h"

namespace quillon::frame {
namespace {

namespace scan = platform::scan;
using MainMenuTest = FrameTest;
using ui::BoxRow;

TEST_F(MainMenuTest, DrawnAsLaidOut) {
  DrawMainMenu();
  // Row 1 centres the 12-character "Quillon 1.01" between 34 spaces on each side, filling 80
  // columns.
  EXPECT_EQ(Row(1), std::string(34, ' ') + "Quillon 1.01" + std::string(34, ' '));
  EXPECT_EQ(Row(2), std::string(80, ' '));
  const std::string left[] = {
      "",
      " Main sections:",
      "   A-K GuildHouse menu",
      "    F2 OV Mail menu",
      "    F3 Miscellaneous operations",
      "    F4 Terminal menu",
      "     S Search all messages",
      " Automated tasks:",
      "   1-2 Perform automatic pass 1 or 2",
      "   3-9 Perform user script",
      " Configuration:",
      "   F5 Quillon setup",
      "   F6 GuildHouse setup",
      "   F7 Script menu",
      " Hot-keys:",
      "       F1  Help!",
      "   Alt-F8  File reader",
      "   Alt-F9  Exit Quillon (^Q)",
      "   Alt-F10 Visit DOS",
      "",
  };
  // Text(row, column, width) reads the left box in columns 1 to 39. Its title row is 2 + 11 + 25 +
  // 1 = 39 characters.
  EXPECT_EQ(Text(3, 1, 39), "\xDA\xC4 Main menu " + std::string(25, '\xC4') + "\xBF");
  // Rows 4 to 23 hold the 20 left lines, each padded into the box by BoxRow. Columns 40 and 41 are
  // a two-space gap.
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i + 4);
    EXPECT_EQ(Text(i + 4, 1, 39), BoxRow(left[i], 39));
    EXPECT_EQ(Text(i + 4, 40, 2), "  ");
  }
  // The bottom border holds the command prompt. "Command [" ends in column 11, which is why the
  // cursor is expected in column 12, inside the brackets.
  EXPECT_EQ(Text(24, 1, 39),
            "\xC0\xC4"
            "Command [ ]" +
                std::string(25, '\xC4') + "\xD9");

  // The right boxes start in column 42: GuildHouse letters A to K on rows 4 to 14, then scripts 3
  // to 9 on rows 17 to 23.
  EXPECT_EQ(Text(3, 42, 39), "\xDA\xC4 GuildHouses " + std::string(23, '\xC4') + "\xBF");
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(Text(4 + i, 42, 39), BoxRow("    " + std::string(1, 'A' + i), 39));
  }
  EXPECT_EQ(Text(15, 42, 39), "\xC0" + std::string(37, '\xC4') + "\xD9");
  EXPECT_EQ(Text(16, 42, 39), "\xDA\xC4 User Scripts " + std::string(22, '\xC4') + "\xBF");
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Text(17 + i, 42, 39), BoxRow("   " + std::string(1, '3' + i), 39));
  }
  EXPECT_EQ(Text(24, 42, 39), "\xC0" + std::string(37, '\xC4') + "\xD9");
  EXPECT_EQ(Row(25).substr(0, 17), "Off     7bit ECHO");  // the status line

  // Colours of the colour set.
  EXPECT_EQ(Cell(1, 1).attr, 0x4F);   // banner
  EXPECT_EQ(Cell(1, 3).attr, 0x09);   // frame
  EXPECT_EQ(Cell(3, 3).attr, 0x0E);   // title
  EXPECT_EQ(Cell(3, 5).attr, 0x1F);   // heading
  EXPECT_EQ(Cell(5, 6).attr, 0x0B);   // option key
  EXPECT_EQ(Cell(9, 6).attr, 0x0A);   // option label
  EXPECT_EQ(Cell(3, 24).attr, 0x0E);  // prompt
  EXPECT_EQ(Cell(47, 4).attr, 0x0B);  // GuildHouse letter
  EXPECT_EQ(ui::ScreenCursorColumn(), 12);
  EXPECT_EQ(ui::ScreenCursorRow(), 24);
}

TEST_F(MainMenuTest, MarkInFrontOfMailWhenItsFlagsAreSet) {
  int asked_entry = -99;
  // Replaces the flag query, recording which entry is current when it is asked and reporting only
  // flag 2 as set.
  ui::state.ActivityFlag = [&](int flag) {
    asked_entry = settings::state.CurrentGuildHouse;
    return flag == 2;
  };
  settings::state.CurrentGuildHouse = 4;
  DrawMainMenu();
  EXPECT_EQ(asked_entry, 0);  // the Mail entry
  // Row 7 is the Mail line, and the mark takes the place of its leading space.
  EXPECT_EQ(Text(7, 1, 10), "\xB3 \xAF  F2 OV");
}

TEST_F(MainMenuTest, MonochromeScreenUsesTheMonochromeSet) {
  // Screen, UI and program are initialised again after the adapter change, so the attribute table
  // is chosen anew.
  fake.SetAdapter(platform::Adapter::Mono);
  ui::InitialiseScreen();
  ui::Initialise();
  InitialiseProgram();
  DrawMainMenu();
  EXPECT_EQ(Cell(1, 1).attr, 0x70);
  EXPECT_EQ(Cell(3, 5).attr, 0x09);
  EXPECT_EQ(Cell(1, 3).attr, 0x07);
}

TEST_F(MainMenuTest, LettersWithoutGuildHousesShowTheF6Message) {
  // With no GuildHouse configured, A, a and K each show the F6 message, and any key clears it.
  for (char letter : std::string("AaK")) {
    fake.TypeText(std::string(1, letter));
    fake.Then([&] {
      EXPECT_TRUE(fake.ScreenContains("You must first use F6 to add one "));
      EXPECT_TRUE(fake.ScreenContains("or more GuildHouses.  Press any "));
    });
    fake.TypeText(" ");
    fake.Then([&] { EXPECT_FALSE(fake.ScreenContains("You must first")); });
  }
  fake.TypeText("L\x11");  // "L" is no GuildHouse letter; Ctrl-Q ends
  EXPECT_FALSE(MainMenu());
  EXPECT_EQ(settings::state.NavigationCode, 0);
}

TEST_F(MainMenuTest, LettersBeyondTheConfiguredGuildHousesDoNothing) {
  settings::GuildHouses.GuildHouseCount = 3;
  // With three GuildHouses, D and K are ignored. c opens GuildHouse 3, whose empty name leaves two
  // spaces in the menu title.
  fake.TypeText("DK");
  fake.TypeText("c");
  fake.Then([&] { EXPECT_FALSE(fake.ScreenContains("You must first")); });
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("GuildHouse menu -  (Bulletin Board section)"));
    EXPECT_EQ(settings::state.CurrentGuildHouse, 3);
  });
  fake.TypeText("\x1b");
  EXPECT_TRUE(MainMenu());  // "C" went to GuildHouse 3 and its menu came back
  EXPECT_FALSE(fake.KeyWaiting());
}

TEST_F(MainMenuTest, KeysThatLeaveTheMenu) {
  struct Case {
    const char* name;
    platform::KeyWord key;
    const char* shown;  // what the screen shows
    const char* leave;  // the keys that close what the key opened
  };
  // Each key is paired with the text it must show and the keys that close what it opened. After
  // those, MainMenu comes back with code 0.
  const Case cases[] = {
      {"F2", platform::MakeKeyWord(scan::F(2), 0), "Download all new mail", "\x1b"},
      {"F3", platform::MakeKeyWord(scan::F(3), 0), "Access Orvia product index", "\x1b"},
      {"F4", platform::MakeKeyWord(scan::F(4), 0), "Terminal menu", "\x1b"},
      {"F5", platform::MakeKeyWord(scan::F(5), 0), "Orvia/Modem/Options Configuration menu",
       "\x1b"},
      {"F6", platform::MakeKeyWord(scan::F(6), 0), "GuildHouse", "\x1b"},
      {"F7", platform::MakeKeyWord(scan::F(7), 0), "Script menu", "\x1b"},
      {"S", platform::KeyForChar('s'), "Search all messages: every GuildHouse", "\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.PressKey(c.key);
    fake.Then([&] { EXPECT_TRUE(fake.ScreenContains(c.shown)); });
    fake.TypeText(c.leave);
    EXPECT_TRUE(MainMenu());
    EXPECT_EQ(settings::state.NavigationCode, 0);
    EXPECT_FALSE(fake.KeyWaiting());
  }
}

TEST_F(MainMenuTest, AGuildHouseLetterOpensItsBoardAndItsReader) {
  settings::GuildHouses.GuildHouseCount = 1;
  settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(1);
  entry.WorkFileBase = "PCPROG";
  entry.Page = "615";
  entry.Name = "PC Programmers";
  // The key in the main menu, what shows, and the key that leaves it.
  auto open = [&](platform::KeyWord key, const std::string& shown, const std::string& leave) {
    fake.PressKey(key);
    fake.Then([&, shown] { EXPECT_TRUE(fake.ScreenContains(shown)) << shown; });
    fake.TypeText(leave);
    EXPECT_TRUE(MainMenu());  // through the section and back
    EXPECT_EQ(settings::state.NavigationCode, 0);
    EXPECT_FALSE(fake.KeyWaiting());
  };
  open(platform::KeyForChar('a'), "GuildHouse menu - PC Programmers (Bulletin Board section)",
       "\x1b");

  // The board files are written under the entry's work-file base, PCPROG, so that the reader finds
  // its three messages.
  mail::ExpectedBase files = mail::Expected(mail::kBoardBase);
  ASSERT_EQ(platform::dos::WriteWholeFile("PCPROG.MSG", files.message), platform::dos::kOk);
  ASSERT_EQ(platform::dos::WriteWholeFile("PCPROG.KEY", files.index), platform::dos::kOk);
  fake.TypeText("AR");  // the board's menu, its reader
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("(topic header: message 1 of 3)")); });
  fake.TypeText("\x1b\x1b");  // the reader, then the menu
  EXPECT_TRUE(MainMenu());
  EXPECT_FALSE(fake.KeyWaiting());
  std::string board;
  ASSERT_EQ(platform::dos::ReadWholeFile("PCPROG.MSG", board), platform::dos::kOk);
  EXPECT_EQ(static_cast<uint8_t>(board[0]), 175);
}

TEST_F(MainMenuTest, DigitKeysRunUserScripts) {
  ASSERT_EQ(platform::dos::WriteWholeFile("SCRIPT.TXT",
                                          "Script 3 First\r\n"
                                          "IF RESULT 1\r\n"  // true unless RESULT was reset
                                          "NOTE 'RESULT kept'\r\n"
                                          "ENDIF\r\n"
                                          "NOTE 'Script three ran'\r\n"
                                          "WAITFORKEYPRESS\r\n"
                                          "EndScript\r\n"
                                          "Script 9 Last\r\n"),
            platform::dos::kOk);
  InitialiseProgram();  // the names are read at start-up
  DrawMainMenu();
  // The box takes script names from the "Script n name" lines: 3 on row 17 and 9 on row 23.
  EXPECT_EQ(Text(17, 42, 39), BoxRow("   3 First", 39));
  EXPECT_EQ(Text(23, 42, 39), BoxRow("   9 Last", 39));
  // RESULT is set to 7 beforehand. Because "RESULT kept" must not appear, running the script has
  // to reset it first.
  script::state.ScriptResult = 7;
  fake.TypeText("3");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("Script three ran"));
    EXPECT_FALSE(fake.ScreenContains("RESULT kept"));
  });
  fake.TypeText(" ");
  EXPECT_TRUE(MainMenu());
  EXPECT_EQ(settings::state.NavigationCode, 0);
  EXPECT_FALSE(fake.KeyWaiting());
}

TEST_F(MainMenuTest, IgnoredKeysKeepTheMenuAndCtrlQEnds) {
  fake.TypeText("\x1bZ0");     // Esc without Alt-F9, a letter beyond K, "0"
  fake.PressScan(scan::F(8));  // the file reader's prompt, left with Esc: the menu as it is
  fake.TypeText("\x1b");
  // F9 and PgDn are ignored as well.
  fake.PressScan(scan::F(9));
  fake.PressScan(scan::kPgDn);
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Main sections:")); });
  fake.TypeText("\x11");
  // Ctrl-Q makes MainMenu return false. The wait counter rising shows that it waited for keys
  // first.
  int waits = fake.WaitCount();
  EXPECT_FALSE(MainMenu());
  EXPECT_GT(fake.WaitCount(), waits);
}

TEST_F(MainMenuTest, AltF9EndsTheProgramAndNothingIsDrawnAfterwards) {
  fake.PressScan(scan::kAltF9);
  EXPECT_FALSE(MainMenu());
  // Alt-F9 sets ExitRequested, and a later call then does nothing.
  EXPECT_TRUE(ui::state.ExitRequested);
  auto before = Snapshot();
  EXPECT_FALSE(MainMenu());  // called again: returns at once without drawing or waiting
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MainMenuTest, DispatchLoopEndsOnEveryCode) {
  // A mix of positive and negative codes. For the codes that open a menu or terminal mode, the
  // keys that close them are queued first.
  for (int code : {1, 11, -1, -2, -3, -4, -5, -6, -7, 12, -8}) {
    SCOPED_TRACE(code);
    settings::state.NavigationCode = code;
    if (code == settings::kToGuildHouseSetup || code == settings::kToTerminalMenu ||
        code == settings::kToMailMenu || code == settings::kToScriptMenu ||
        code == settings::kToMiscOptionsMenu)
      fake.TypeText("\x1b");  // leaves the menu
    else if (code == settings::kToTerminalMode)
      fake.TypeText("\x1b\x1b");  // terminal mode, then its menu
    RunDispatchLoop();
    EXPECT_EQ(settings::state.NavigationCode, 0);
    EXPECT_FALSE(fake.KeyWaiting());
  }
}

}  // namespace
}  // namespace quillon::frame

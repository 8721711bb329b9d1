// The Miscellaneous Options menu: its screen and keys.
#include "account/misc_options_menu.h"

#include "account/account_fixture.h"
#include "ui/colours.h"

namespace quillon::account {
namespace {

using MiscOptionsMenuTest = AccountTest;

// Sets a current GuildHouse to show that the menu clears it: after Esc it is back to -1 and no
// navigation is asked for. The cursor's column 12 is the blank between the brackets of Command [
// ], counting columns from 1.
TEST_F(MiscOptionsMenuTest, ShowsItsOptionsAndEscReturnsToTheMainMenu) {
  settings::state.CurrentGuildHouse = 0;
  fake.Then([&] {
    EXPECT_EQ(Row(3).substr(0, 30), "\xDA\xC4 Miscellaneous Options menu ");
    EXPECT_EQ(Row(4).substr(0, 32), "\xB3   I Access Orvia product index");
    EXPECT_EQ(Row(5).substr(0, 21), "\xB3   P Change password");
    EXPECT_EQ(Row(6).substr(0, 28), "\xB3   B Review billing history");
    EXPECT_EQ(Row(8).substr(0, 27), "\xB3   Esc Return to Main menu");
    EXPECT_EQ(Row(11).substr(0, 13),
              "\xC0\xC4"
              "Command [ ]");
    EXPECT_EQ(ui::ScreenCursorRow(), 11);
    EXPECT_EQ(ui::ScreenCursorColumn(), 12);
  });
  fake.TypeText("\x1b");
  MiscellaneousOptionsMenu();
  EXPECT_EQ(settings::state.NavigationCode, 0);
  EXPECT_EQ(settings::state.CurrentGuildHouse, -1);
}

// Each letter opens its service, and Esc or space returns to the menu. i finds no product index, b
// finds no billing file and p asks for a new password. The final two Escs leave the password field
// and then the menu, and nothing dials.
TEST_F(MiscOptionsMenuTest, EachKeyReachesItsService) {
  fake.TypeText("i");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Product index is missing!")); });
  fake.TypeText("\x1b");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Access Orvia product index")); });
  fake.TypeText("b");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Billing file BILLING.TXT not ")); });
  fake.TypeText(" p");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("New password: ")); });
  fake.TypeText("\x1b\x1b");
  MiscellaneousOptionsMenu();
  EXPECT_TRUE(line->DialTimes.empty());
}

TEST_F(MiscOptionsMenuTest, LeavesForTerminalModeWhenAProductIsEntered) {
  ASSERT_EQ(platform::dos::WriteWholeFile("ORVIA.LST", "420  GARDEN       Kitchen Garden\r\n"),
            platform::dos::kOk);
  fake.TypeText("I\r");
  MiscellaneousOptionsMenu();
  EXPECT_EQ(settings::state.NavigationCode, settings::kToTerminalMode);
  EXPECT_EQ(line->Received.substr(3), "HRQ93861,MOSSFERN,420\r");
}

}  // namespace
}  // namespace quillon::account

/*
 * Drives the script menu on the fake platform with keys queued before ScriptMenu is called, while
 * fake.Then callbacks run screen checks between the queued keys. The tests cover the menu's
 * layout, choosing a script to delete or edit, saving or abandoning an edit, adding a script, and
 * the messages shown when there is nothing to choose or no room left. Results are read back from
 * the script file and from the navigation code, guild house and script names left in the state.
 */
#include "script/script_menu.h"

#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "script/script_fixture.h"
#include "ui/colours.h"
#include "ui/menu_state.h"
#include "ui/ui_fixture.h"

namespace quillon::script {
namespace {

namespace scan = platform::scan;
using ScriptMenuTest = ScriptTest;
using ui::BoxRow;

// Scripts 3 and 5, the second without a name, so the list shows untitled for 5 and nothing after
// the digits 4 and 6 to 9.
const std::string kTwoScripts =
    Lines({"Script 3 Log on", "EndScript", "Script 5", "NOTE 'x'", "EndScript"});

TEST_F(ScriptMenuTest, DrawnAsLaidOut) {
  WriteScriptFile(kTwoScripts);
  fake.Then([&] {
    EXPECT_EQ(Text(3, 1, 39), "\xDA\xC4 Script menu " + std::string(23, '\xC4') + "\xBF");
    const std::string left[] = {
        "",
        " Editing options:",
        "   A Add a script",
        "   E Edit a script",
        "   D Delete a script",
        "",
        " Navigation:",
        "   Esc Return to Main menu",
        "   F2 Go to OV Mail menu",
        "   F3 Go to Miscellaneous Options",
        "   F4 Go to Terminal menu",
        "",
    };
    for (int i = 0; i < 12; ++i) {
      SCOPED_TRACE(i + 4);
      EXPECT_EQ(Text(i + 4, 1, 39), BoxRow(left[i], 39));
    }
    EXPECT_EQ(Text(16, 1, 15),
              "\xC0\xC4"
              "Command [ ]\xC4\xC4");
    EXPECT_EQ(Text(3, 42, 39), "\xDA\xC4 User Scripts " + std::string(22, '\xC4') + "\xBF");
    const std::string names[] = {"Log on", "", "untitled", "", "", "", ""};
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(Text(4 + i, 42, 39), BoxRow("   " + std::string(1, '3' + i) + " " + names[i], 39));
    }
    EXPECT_EQ(Text(11, 42, 39), "\xC0" + std::string(37, '\xC4') + "\xD9");
    EXPECT_EQ(Cell(5, 6).attr, ui::Colour(ui::kKeyColour));
    EXPECT_EQ(Row(25).substr(0, 3), "Off");
  });
  fake.TypeText("\x1b");
  // A guild house other than 0 is set before the run so the check below shows the menu resetting
  // it.
  settings::state.CurrentGuildHouse = 4;
  ScriptMenu();
  // Leaving with Esc sets the navigation code to 0 and the current guild house back to 0.
  EXPECT_EQ(settings::state.NavigationCode, 0);
  EXPECT_EQ(settings::state.CurrentGuildHouse, 0);
}

TEST_F(ScriptMenuTest, DeleteAChosenScript) {
  WriteScriptFile(kTwoScripts);
  fake.TypeText("d");
  fake.Then([&] {
    EXPECT_EQ(Text(17, 1, 25), "\xDA\xC4 Which Script? " + std::string(7, '\xC4') + "\xBF");
    EXPECT_EQ(Text(19, 1, 25), BoxRow("   3-9 Delete script", 25));
    EXPECT_EQ(Text(20, 1, 25), BoxRow("   Esc Abort", 25));
    EXPECT_EQ(ui::state.HelpTopic, "Choose script");
  });
  // x is ignored as well; 3 then deletes script 3, after which neither the prompt nor its name is
  // shown.
  fake.TypeText("4x3");  // 4 has no script
  fake.Then([&] {
    EXPECT_FALSE(fake.ScreenContains("Which Script?"));
    EXPECT_FALSE(fake.ScreenContains("Log on"));
  });
  fake.TypeText("d\x1b");  // the choice abandoned: nothing changes
  fake.PressScan(scan::F(2));
  ScriptMenu();
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMailMenu);
  EXPECT_EQ(FileText("SCRIPT.TXT"), Lines({"Script 5", "NOTE 'x'", "EndScript"}));
}

TEST_F(ScriptMenuTest, EditMovesTheSavedScriptToTheEnd) {
  WriteScriptFile(kTwoScripts);
  fake.TypeText("E3");
  fake.Then([&] {
    EXPECT_EQ(Text(3, 5, 3), "\xDA\xC4\xC4");
    EXPECT_EQ(Text(4, 6, 15), "Script 3 Log on");
    EXPECT_EQ(Text(5, 6, 9), "EndScript");
    EXPECT_EQ(Cell(6, 4).attr, ui::Colour(ui::kTextColour));
    EXPECT_TRUE(fake.ScreenContains("Esc Save and exit"));
    EXPECT_TRUE(fake.ScreenContains("Ctrl-A Abort"));
    EXPECT_EQ(ui::state.HelpTopic, "Script menu");
    EXPECT_EQ(ui::state.HelpItem, 1);
  });
  fake.PressScan(scan::kEnd);
  fake.TypeText(" now\r  NOTE 'hi'\r");  // Enter keeps the indentation
  fake.TypeText("\x1b\x1b");
  ScriptMenu();
  // Saving appends the edited section after the rest of the file, so script 3 now follows script
  // 5; the last Enter leaves a line holding only the indentation.
  EXPECT_EQ(FileText("SCRIPT.TXT"),
            Lines({"Script 5", "NOTE 'x'", "EndScript", "Script 3 Log on now", "  NOTE 'hi'", "  ",
                   "EndScript"}));
  // The new name is read from the saved header, so the list follows the edit.
  EXPECT_EQ(state.ScriptNames[3], "Log on now");
}

TEST_F(ScriptMenuTest, CtrlAAbandonsTheEditOnlyWhenConfirmed) {
  WriteScriptFile(kTwoScripts);
  // e5 opens script 5, X is typed, and Ctrl-A asks for confirmation.
  fake.TypeText("e5X\x01");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("Really abort?"));
    EXPECT_TRUE(fake.ScreenContains("N No, continue editing"));
  });
  fake.TypeText("nY\x01y");  // "n" goes on editing; "Y" is typed; then the edit is abandoned
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Script menu")); });
  fake.TypeText("\x1b");
  ScriptMenu();
  // The abandoned edit, typed X and Y included, leaves the file exactly as written.
  EXPECT_EQ(FileText("SCRIPT.TXT"), kTwoScripts);
}

TEST_F(ScriptMenuTest, AddCreatesTheFileAndEditsTheNewScript) {
  fake.TypeText("a");
  fake.Then([&] {
    // A new script is the header, one blank line and the end line; End then moves to the header's
    // end so that the name is typed after it.
    EXPECT_EQ(Text(4, 6, 8), "Script 3");
    EXPECT_EQ(Text(6, 6, 9), "EndScript");
  });
  fake.PressScan(scan::kEnd);
  fake.TypeText(" First\x1b");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("3 First")); });
  fake.TypeText("\x1b");
  ScriptMenu();
  EXPECT_EQ(FileText("SCRIPT.TXT"), Lines({"Script 3 First", "", "EndScript"}));
}

TEST_F(ScriptMenuTest, MessagesWhenThereIsNothingToChooseOrNoRoom) {
  // With no script file, both e and d show the message, and a space dismisses it.
  fake.TypeText("e");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("There are no scripts in the")); });
  fake.TypeText(" d");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("There are no scripts in the")); });
  fake.TypeText(" \x1b");
  ScriptMenu();

  std::string full;
  // Sections for every digit from 3 to 9 leave no free number, so the add is refused and the file
  // is left as written.
  for (char digit = '3'; digit <= '9'; ++digit) full += Section(digit, {});
  WriteScriptFile(full);
  fake.TypeText("a");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("No more scripts can be added.")); });
  fake.TypeText(" \x1b");
  ScriptMenu();
  EXPECT_EQ(FileText("SCRIPT.TXT"), full);
}

}  // namespace
}  // namespace quillon::script

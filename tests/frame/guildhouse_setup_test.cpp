/*
 * Drives the GuildHouse Configuration menu, its editing window and its picker with scripted keys
 * on the fake platform, then checks the GuildHouse table they leave behind. Each test first queues
 * keys with TypeText or PressScan, and screen checks with Then, and only then calls the menu
 * function that consumes them. A Then check runs when the program reaches that point in the queued
 * input, so its place among the keys matters. The tests also cover the name look-up in ORVIA.LST,
 * the main menu's marks and the dispatcher's choice of GuildHouse.
 */
#include "frame/guildhouse_setup.h"

#include "frame/exit_reminder.h"
#include "frame/frame_fixture.h"
#include "frame/main_menu.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "settings/config_file.h"
#include "ui/dates.h"
#include "ui/menu_state.h"

namespace quillon::frame {
namespace {

namespace dos = platform::dos;
namespace scan = platform::scan;

// Keys as typed: Ctrl-A, Ctrl-X (Enter and Esc in the fixture).
constexpr const char* kCtrlA = "\x01";
constexpr const char* kCtrlX = "\x18";

// A line of the product index: the page, a mnemonic, the name from column 19.
std::string IndexLine(const std::string& page, const std::string& name) {
  std::string line = page + " MNEMONIC";
  // Pads "page MNEMONIC" to 18 characters so the name starts in column 19. For example, "042
  // MNEMONIC" is 12 characters, so six spaces follow before "Writers' Guild" and the CR LF.
  line.resize(18, ' ');
  return line + name + "\r\n";
}

// Fills the global GuildHouse table directly, so that menu tests can start with entries already in
// place.
class GuildHouseSetupTest : public FrameTest {
 protected:
  // Resets slot index, gives it page 100+index and work files GH<index>, and raises
  // GuildHouseCount to index only if it is lower. AddNamed(3, ...) on an empty table therefore
  // counts three slots.
  void AddNamed(int index, const std::string& name) {
    settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(index);
    entry = settings::GuildHouseEntry{};
    entry.Name = name;
    entry.Page = std::to_string(100 + index);
    entry.WorkFileBase = "GH" + std::to_string(index);
    settings::GuildHouses.GuildHouseCount = std::max(settings::GuildHouses.GuildHouseCount, index);
  }
  // Reads only slots 1..GuildHouseCount, so a slot emptied beyond the count after a delete is not
  // listed.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 1; i <= settings::GuildHouses.GuildHouseCount; ++i) {
      names.push_back(settings::GuildHouses.Entry(i).Name);
    }
    return names;
  }
};

TEST_F(GuildHouseSetupTest, AddLooksUpTheNameAndDerivesTheWorkFiles) {
  // The index holds 041 and 420 around 042, and typing 42 must pick the name of 042.
  ASSERT_EQ(dos::WriteWholeFile("ORVIA.LST", IndexLine("041", "Other") +
                                                 IndexLine("042", "Writers' Guild") +
                                                 IndexLine("420", "Chat")),
            dos::kOk);
  fake.TypeText("A");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("GuildHouse editing window"));
    EXPECT_TRUE(fake.ScreenContains("  Orvia page number:"));
    EXPECT_TRUE(fake.ScreenContains(" Input archive file: INPUT.TXT"));
  });
  fake.TypeText("42");
  fake.TypeText(kEnter);
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("    GuildHouse name: Writers' Guild")); });
  fake.TypeText(kEnter);
  fake.TypeText(kEnter);
  // The work-file base comes from the name with its apostrophe and space dropped, cut to eight:
  // WRITERSGUILD becomes WRITERSG.
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains(" Quillon work files: WRITERSG")); });
  fake.TypeText(kEsc);
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("GuildHouse Configuration menu"));
    EXPECT_TRUE(fake.ScreenContains(" A Writers' Guild"));
  });
  // All the keys are queued before the menu runs. This Esc leaves the configuration menu, which
  // sets NavigationCode to kToMainMenu.
  fake.TypeText(kEsc);
  GuildHouseConfigurationMenu();
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  ASSERT_EQ(settings::GuildHouses.GuildHouseCount, 1);
  const settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(1);
  EXPECT_EQ(entry.Page, "42");
  EXPECT_EQ(entry.Name, "Writers' Guild");
  EXPECT_EQ(entry.WorkFileBase, "WRITERSG");
  EXPECT_EQ(entry.OutputArchive, "OUTPUT.TXT");
  EXPECT_FALSE(dos::FileExists("WRITERSG.$$$"));  // the probe is gone

  // The GuildHouse persists: the exit saves it and the next start loads it.
  ExitReminder();
  // SetDefaults clears the table held in memory, so the entry can only come back from the
  // QUILLON.CFG that ExitReminder wrote.
  settings::SetDefaults();
  ASSERT_TRUE(settings::LoadConfiguration());
  EXPECT_EQ(settings::GuildHouses.Entry(1).Name, "Writers' Guild");
}

TEST_F(GuildHouseSetupTest, WorkFilesFromTheNameAndUnusableNamesKeepTheUserInTheField) {
  fake.TypeText("A");
  fake.TypeText("615\rP.C. Users & Friends\r\r");
  // "P.C. Users & Friends" loses its dots, spaces and ampersand, and PCUSERSFRIENDS is cut to
  // PCUSERSF.
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains(" Quillon work files: PCUSERSF")); });
  fake.TypeText(kCtrlX);
  // MY.DAT is not accepted as a work-file name, so Esc does not close the window.
  fake.TypeText("MY.DAT");
  fake.TypeText(kEsc);
  fake.TypeText(kCtrlA);  // not even Ctrl-A leaves while the name is unusable
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("GuildHouse editing window")); });
  fake.TypeText(kCtrlX);
  fake.TypeText("NODIR\\X");  // a name DOS cannot create
  fake.TypeText(kEsc);
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("GuildHouse editing window")); });
  fake.TypeText(kCtrlX);
  fake.TypeText("PCUF");
  // Field 8: the default path is normalised and completed.
  fake.PressScan(scan::kDown);
  fake.PressScan(scan::kDown);
  fake.PressScan(scan::kDown);
  fake.PressScan(scan::kDown);
  // The typed path is upper-cased, turned into the eight-character name DOWN-LDS and given a
  // trailing backslash. Enter then moves on to the next field.
  fake.TypeText("c:\\down loads\r");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("    Default path: C:\\DOWN-LDS\\ ")); });
  // Typed into the field after the path, this date reads back as 900101 through DayToDateText.
  fake.TypeText("900101");
  // The first Esc saves the window and the second leaves the menu.
  fake.TypeText(kEsc);
  fake.TypeText(kEsc);
  GuildHouseConfigurationMenu();
  ASSERT_EQ(settings::GuildHouses.GuildHouseCount, 1);
  EXPECT_EQ(settings::GuildHouses.Entry(1).WorkFileBase, "PCUF");
  EXPECT_EQ(settings::GuildHouses.Entry(1).LibraryPath, "C:\\DOWN-LDS\\");
  EXPECT_EQ(ui::DayToDateText(settings::GuildHouses.Entry(1).LastFileDate), "900101");
}

TEST_F(GuildHouseSetupTest, AddsThatAreNotSavedLeaveTheCountAsItWas) {
  // Ctrl-A after the page leaves the new slot unsaved.
  fake.TypeText("A615\r");
  fake.TypeText(kCtrlA);  // quit without saving
  fake.TypeText("A");
  fake.PressScan(scan::kUp);  // Up on the first field goes to the last
  // HelpItem follows the current field, and 9 is the window's last field.
  fake.Then([&] { EXPECT_EQ(ui::state.HelpItem, 9); });
  fake.TypeText(kEsc);  // saved without a page: not saved
  fake.TypeText(kEsc);
  GuildHouseConfigurationMenu();
  // Neither abandoned add raised the count or left a page in slot 1.
  EXPECT_EQ(settings::GuildHouses.GuildHouseCount, 0);
  EXPECT_TRUE(settings::GuildHouses.Entry(1).Page.empty());
}

TEST_F(GuildHouseSetupTest, ElevenIsTheMost) {
  for (int i = 1; i <= 11; ++i) AddNamed(i, "G" + std::to_string(i));
  fake.TypeText("a");
  // Lower-case a opens the add as well, but with all 11 slots full it only shows this message. A
  // space dismisses it.
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("You can only have 11 GuildHouses ")); });
  fake.TypeText(" ");
  fake.TypeText(kEsc);
  GuildHouseConfigurationMenu();
  EXPECT_EQ(settings::GuildHouses.GuildHouseCount, 11);
}

TEST_F(GuildHouseSetupTest, EditDeleteAndSortThroughThePicker) {
  AddNamed(1, "beta");
  AddNamed(2, "Alpha");
  AddNamed(3, "gamma");
  fake.TypeText("E");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("Which GuildHouse?"));
    EXPECT_TRUE(fake.ScreenContains("A-C Choose GuildHouse"));
  });
  fake.TypeText("D");  // beyond the count: ignored
  fake.PressScan(scan::F(2));
  fake.TypeText("b\r");
  fake.TypeText(kCtrlX);
  fake.TypeText("Alpha House");
  fake.TypeText(kCtrlA);  // the copy is dropped
  // S sorts the slots by name, moving Alpha to A and beta to B.
  fake.TypeText("S");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains(" A Alpha "));
    EXPECT_TRUE(fake.ScreenContains(" B beta "));
  });
  // D then b deletes B (beta). gamma moves up into B, and choosing a letter closes the picker.
  fake.TypeText("Db");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains(" B gamma "));
    EXPECT_FALSE(fake.ScreenContains("Which GuildHouse?"));
  });
  fake.TypeText("D");
  fake.TypeText(kEsc);  // the picker is left without deleting
  // F4 leaves the configuration menu with the code for the terminal menu.
  fake.PressScan(scan::F(4));
  GuildHouseConfigurationMenu();
  EXPECT_EQ(settings::state.NavigationCode, settings::kToTerminalMenu);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "gamma"}));
  // The last slot, freed by the delete, is emptied as well as uncounted.
  EXPECT_EQ(settings::GuildHouses.Entry(3).Name, "");
}

TEST_F(GuildHouseSetupTest, MainMenuListsTheGuildHousesWithTheirMarks) {
  AddNamed(1, "Writers");
  AddNamed(2, "Painters");
  // kFilesMarkedFlag on Painters puts a mark before its letter B.
  settings::GuildHouses.Entry(2).ActivityFlags[settings::kFilesMarkedFlag] = true;
  settings::GuildHouses.Entry(1).ActivityFlags[8] = true;  // flags 7..9 make no mark
  DrawMainMenu();
  EXPECT_TRUE(fake.ScreenContains("  A Writers  "));
  EXPECT_TRUE(
      fake.ScreenContains(" \xAF"
                          "B Painters  "));
  // Slot C lies beyond the count, so it shows only its letter.
  EXPECT_TRUE(fake.ScreenContains("  C          "));
}

TEST_F(GuildHouseSetupTest, DispatcherTakesTheLastGuildHouseForALargerCode) {
  for (int i = 1; i <= 3; ++i) AddNamed(i, "G" + std::to_string(i));
  // NavigationCode 5 with only three GuildHouses opens the last one, G3, on its Bulletin Board
  // section.
  settings::state.NavigationCode = 5;
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("GuildHouse menu - G3 (Bulletin Board")); });
  fake.TypeText("\x1b");
  GuildHouseDispatcher();
  EXPECT_EQ(settings::state.CurrentGuildHouse, 3);
  // Esc from the GuildHouse menu sends the dispatcher back to the main menu.
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);

  // The library section opens the Software Library menu; Up goes back to the board.
  settings::state.NavigationCode = 2;
  // Section 2 opens G2's Software Library. Up returns to the Bulletin Board, and the dispatcher is
  // left on section 1.
  settings::state.GuildHouseSection = 2;
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("GuildHouse menu - G2 (Software Library")); });
  fake.PressScan(scan::kUp);
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("GuildHouse menu - G2 (Bulletin Board")); });
  fake.TypeText("\x1b");
  GuildHouseDispatcher();
  EXPECT_EQ(settings::state.GuildHouseSection, 1);
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  // Every queued key was used up.
  EXPECT_FALSE(fake.KeyWaiting());
}

TEST_F(GuildHouseSetupTest, LookUpGuildHouseName) {
  settings::GuildHouseEntry entry;
  entry.Name = "As typed";
  entry.Page = "7";
  LookUpGuildHouseName(entry);  // no ORVIA.LST
  EXPECT_EQ(entry.Name, "As typed");
  ASSERT_EQ(dos::WriteWholeFile("ORVIA.LST",
                                IndexLine("007", "First") +
                                    IndexLine("007", "Second name that is rather long") + "07\r\n"),
            dos::kOk);
  // Page 7 matches both 007 lines. The later one wins and is cut to 30 characters, and the final
  // line, which holds only a page, does not change the result.
  LookUpGuildHouseName(entry);
  EXPECT_EQ(entry.Name, "Second name that is rather lon");  // the last match, cut to 30
  // An empty page leaves the name as it is, even with the index present.
  entry.Page = "";
  LookUpGuildHouseName(entry);
  EXPECT_EQ(entry.Name, "Second name that is rather lon");
}

}  // namespace
}  // namespace quillon::frame

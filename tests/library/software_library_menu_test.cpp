// The Software Library menu: its screen with the activity marks, the moves by arrow and
// function keys, M after a browse, and G leaving for terminal mode with the call up.
#include "library/software_library_menu.h"

#include "comm/online_fixture.h"
#include "comm/rtc_screen.h"
#include "comm/serial_port.h"
#include "library/library_state.h"
#include "mail/mail_state.h"
#include "platform/keys.h"
#include "util/file_reader.h"

namespace quillon::library {
namespace {

namespace scan = platform::scan;

// Three GuildHouse entries with the current one second, so the arrow keys have a neighbour on each
// side and the table of moves can also start at the first and the last.
class SoftwareLibraryMenuTest : public comm::OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    util::InitialiseFileReader();
    settings::GuildHouses.GuildHouseCount = 3;
    for (int n = 1; n <= 3; ++n) {
      settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(n);
      entry.WorkFileBase = "GH" + std::to_string(n);
      entry.Page = "615";
      entry.Name = "PC Programmers";
    }
    settings::state.CurrentGuildHouse = 2;
    // The menu reads its marks through this hook. Pointing it at the current entry's flags lets a
    // test show or hide a mark by setting that entry's flag before calling the menu.
    ui::state.ActivityFlag = [](int flag) {
      return settings::CurrentEntry().ActivityFlags[static_cast<size_t>(flag)];
    };
    InitialiseLibrary();
  }
};

TEST_F(SoftwareLibraryMenuTest, ShowsBothColumnsWithTheMarksOfWhatIsWaiting) {
  // With both flags set, the rows below expect \xAF before O and before M, and \x04 before the
  // marked-files sub-option.
  settings::CurrentEntry().ActivityFlags[settings::kFilesMarkedFlag] = true;
  settings::CurrentEntry().ActivityFlags[settings::kNewFilesFlag] = true;
  fake.Then([&] {
    EXPECT_TRUE(
        fake.ScreenContains(" GuildHouse menu - PC Programmers (Software Library section) "));
    EXPECT_EQ(Row(5).substr(0, 21), "\xB3 On-line operations:");
    EXPECT_EQ(Row(6).substr(0, 33), "\xB3   D Check library for new files");
    // The pending mark in front of O, and the sub-option of the files marked.
    EXPECT_EQ(Row(7).substr(0, 33), "\xB3 \xAF O Perform pending operations:");
    EXPECT_EQ(Row(8).substr(0, 34), "\xB3       Send messages/start topics");
    EXPECT_EQ(Row(10).substr(0, 36), "\xB3     \x04 Download/browse marked files");
    EXPECT_EQ(Row(11).substr(0, 29), "\xB3   G Log on to GuildHouse SL");
    EXPECT_EQ(Row(17).substr(0, 40), "\xB3 \xAF M Choose files to download or browse");
    // The right column from row 5, column 40.
    EXPECT_EQ(Row(5).substr(39, 29), "Library management (uploads):");
    EXPECT_EQ(Row(6).substr(39, 24), "  U Add a file to upload");
    EXPECT_EQ(Row(14).substr(39, 11), "Navigation:");
    EXPECT_EQ(Row(15).substr(39, 25), "    \x1B Previous GuildHouse");
    EXPECT_EQ(Row(17).substr(40, 27), "   \x18 Bulletin Board section");
    EXPECT_EQ(Row(21).substr(39, 25), "  Esc Return to Main menu");
    // The literal is split so that the C of Command is not read as a further hex digit of the \xC4
    // escape.
    EXPECT_EQ(Row(24).substr(0, 13),
              "\xC0\xC4"
              "Command [ ]");
  });
  fake.TypeText("\x1b");
  SoftwareLibraryMenu();
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
}

// Each case starts at a GuildHouse in section 2 and gives the NavigationCode and section the key
// leaves. Left from 1 and Right from 3, the ends of the three entries, go to the Mail menu instead
// of a neighbour. Up keeps the house number but moves to section 1.
TEST_F(SoftwareLibraryMenuTest, ArrowsAndFunctionKeysLeadToTheirPlaces) {
  struct Case {
    int current;
    uint8_t scan;
    int navigation;
    int section;
  };
  for (Case c : {Case{2, scan::kLeft, 1, 2}, Case{1, scan::kLeft, settings::kToMailMenu, 2},
                 Case{2, scan::kRight, 3, 2}, Case{3, scan::kRight, settings::kToMailMenu, 2},
                 Case{2, scan::kUp, 2, 1}, Case{2, scan::F(2), settings::kToMailMenu, 2},
                 Case{2, scan::F(3), settings::kToMiscOptionsMenu, 2},
                 Case{2, scan::F(4), settings::kToTerminalMenu, 2}}) {
    SCOPED_TRACE(c.scan);
    // Both are set on each pass because a case before may have changed the section.
    settings::state.CurrentGuildHouse = c.current;
    settings::state.GuildHouseSection = 2;
    fake.PressScan(c.scan);
    SoftwareLibraryMenu();
    EXPECT_EQ(settings::state.NavigationCode, c.navigation);
    EXPECT_EQ(settings::state.GuildHouseSection, c.section);
  }
  // The key 1 starts automatic pass one from the menu.
  fake.TypeText("1");
  SoftwareLibraryMenu();
  EXPECT_EQ(settings::state.NavigationCode, settings::kToAutomaticPassOne);
}

// No database is written here, so after Esc leaves the chooser the menu returns with no list. The
// test checks only that the new-files flag was cleared.
TEST_F(SoftwareLibraryMenuTest, MClearsTheNewFilesMarkAndReturnsWithoutAList) {
  settings::CurrentEntry().ActivityFlags[settings::kNewFilesFlag] = true;
  fake.TypeText("m");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("Choose files to download or browse"));
    EXPECT_FALSE(fake.ScreenContains("\xAF M Choose"));
  });
  fake.TypeText("\x1b");
  SoftwareLibraryMenu();
  EXPECT_FALSE(settings::CurrentEntry().ActivityFlags[settings::kNewFilesFlag]);
}

// G logs on at the library, H at the conference with real-time mode on; both leave the user in
// terminal mode with the call up.
TEST_F(SoftwareLibraryMenuTest, GAndHLogOnAndLeaveForTerminalMode) {
  // Each case names the key and the log-on text the line must receive. It also gives the start of
  // the line the call stops at and whether real-time mode is on afterwards. An empty prompt
  // matches any line.
  struct Case {
    const char* key;
    const char* logOn;
    const char* prompt;  // the line the call stands at
    bool rtc;
  };
  for (const Case& c : {Case{"g", "HRQ93861,MOSSFERN,615;3\r", "P 616?", false},
                        Case{"h", "HRQ93861,MOSSFERN,615;2\r", "", true}}) {
    SCOPED_TRACE(c.key);
    // Cleared so the search below sees only what this case sent.
    line->Received.clear();
    fake.TypeText(c.key);
    SoftwareLibraryMenu();
    EXPECT_EQ(settings::state.NavigationCode, settings::kToTerminalMode);
    EXPECT_NE(line->Received.find(c.logOn), std::string::npos) << line->Received;
    EXPECT_TRUE(comm::CarrierDetect());
    EXPECT_TRUE(comm::session.CurrentLine.starts_with(c.prompt)) << comm::session.CurrentLine;
    EXPECT_EQ(comm::session.RtcMode, c.rtc);
    // Real-time mode is switched off and the call hung up so the next case starts offline.
    // NavigationCode is reset so the next check cannot pass on this case's value.
    if (c.rtc) comm::ToggleRtcMode();
    comm::HangUp();
    settings::state.NavigationCode = 0;
  }
}

}  // namespace
}  // namespace quillon::library

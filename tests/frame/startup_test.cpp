#include "frame/startup.h"

#include <filesystem>
#include <fstream>

#include "frame/exit_reminder.h"
#include "frame/frame_fixture.h"
#include "platform/dos_files.h"
#include "settings/switches.h"
#include "ui/colours.h"
#include "ui/menu_state.h"

namespace quillon::frame {
namespace {

using StartUpTest = FrameTest;

TEST(SwitchParsing, NumbersAndFlagsAsTheCommandTailGivesThem) {
  struct Case {
    const char* tail;
    int delay, script;
    bool reset;
  };
  const Case cases[] = {
      {"", 0, 0, false},
      {" /D50", 50, 0, false},
      {" -d200", 200, 0, false},
      {" /D300", 0, 0, false},  // beyond 200
      {" /D0", 0, 0, false},
      {" /LS7", 0, 7, false},
      {" /ls3", 0, 3, false},
      {" /LS2", 0, 0, false},        // below 3
      {" /LS10", 0, 0, false},       // beyond 9
      {" /D50 /LS3", 0, 3, false},   // "/D" reads 503: rejected
      {" /LS3 /D50", 50, 0, false},  // "/LS" reads 350: rejected
      {" -mr", 0, 0, true},
      {" /MR/D 1x2 ", 12, 0, true},  // non-digits deleted
      {" /D", 0, 0, false},
      {" /Dabc", 0, 0, false},
      {" /D99999999999999", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    std::string tail = settings::MakeCommandTail(c.tail);
    EXPECT_EQ(settings::SwitchNumber(tail, "/D", 0, 200), c.delay);
    EXPECT_EQ(settings::SwitchNumber(tail, "/LS", 3, 9), c.script);
    EXPECT_EQ(settings::HasSwitch(tail, "/MR"), c.reset);
  }
  EXPECT_EQ(settings::MakeCommandTail(" -mr/Lf -k"), " /MR/LF /K");
  EXPECT_EQ(settings::MakeCommandTail(std::string(200, 'x')).size(), 127u);
}

TEST_F(StartUpTest, SwitchesReachTheirSettings) {
  fake.SetCommandTail(" -mr /x/lf /k /nc /cc /LS7");
  InitialiseProgram();
  const settings::Switches& s = settings::state.Switch;
  EXPECT_EQ(settings::state.CommandTail, " /MR /X/LF /K /NC /CC /LS7");
  EXPECT_TRUE(s.ModemResetAtStart);
  EXPECT_TRUE(s.ClearStatistics);
  EXPECT_TRUE(s.ShowAllLineFeeds);
  EXPECT_TRUE(s.WaitForKey);
  EXPECT_TRUE(s.NoClock);
  EXPECT_TRUE(s.ShowClockStack);
  EXPECT_FALSE(s.KeepVideoMode);
  EXPECT_EQ(s.LogonScript, 7);
  EXPECT_EQ(s.ModemCommandDelay, 0);
  EXPECT_TRUE(settings::state.PhoneNotSet);
  EXPECT_FALSE(ui::state.UseBios);
}

TEST_F(StartUpTest, TheVideoModeIsResetUnlessSevenIsGiven) {
  for (auto [tail, rows] : {std::pair{"", 25}, std::pair{" /7", 50}}) {
    SCOPED_TRACE(tail);
    fake.Video().SetMode(3, 50);
    fake.Video().At(0, 0).ch = 'x';
    fake.SetCommandTail(tail);
    ui::InitialiseScreen();
    ui::Initialise();
    InitialiseProgram();
    // (The start-up draws the on-line screen afterwards either way, so the screen's content
    // does not tell whether the mode was set.)
    EXPECT_EQ(fake.Video().Rows(), rows);
    EXPECT_EQ(ui::state.ScreenRows, 25);
    EXPECT_EQ(ui::state.MidRow, 13);
    EXPECT_EQ(ui::state.KeepVideoMode, rows == 50);
  }
}

TEST_F(StartUpTest, ColourSetFollowsTheAdapter) {
  EXPECT_EQ(ui::state.AttributeTable, ui::kColourDefaults);
  fake.SetAdapter(platform::Adapter::Mono);
  ui::InitialiseScreen();
  ui::Initialise();
  InitialiseProgram();
  EXPECT_EQ(ui::state.AttributeTable, ui::kMonochromeDefaults);
}

TEST_F(StartUpTest, ExitReminderListsTheLastDownloadFirst) {
  EXPECT_EQ(ExitReminder(), "");
  settings::state.DownloadedFiles.Push("FIRST.ZIP");
  settings::state.DownloadedFiles.Push("SECOND.TXT");
  ui::screen.StartupColour = 0x1E;
  ui::screen.TextColour = 0x4F;
  ui::PutText("menu", 5, 5, 0x0B);
  EXPECT_EQ(ExitReminder(),
            "A reminder - the following files were downloaded:\n  SECOND.TXT\n  FIRST.ZIP\n");
  EXPECT_TRUE(settings::state.DownloadedFiles.Empty());
  EXPECT_EQ(Row(5), std::string(80, ' '));
  EXPECT_EQ(Cell(80, 25).attr, 0x1E);
}

// Two runs on one directory would overwrite each other's work files: the run that starts holds
// the directory, and one started while another holds it ends without touching its files.
TEST_F(StartUpTest, OnlyOneRunAtATimeWorksInADirectory) {
  platform::dos::FileLock other;
  EXPECT_EQ(other.Take(kWorkDirectoryLock), platform::dos::kSharingViolation);

  quillon::testing::TempDrive second(fake, "quillon-second");
  ASSERT_EQ(other.Take(kWorkDirectoryLock), platform::dos::kOk);
  EXPECT_EQ(InitialiseProgram(), StartResult::kDirectoryInUse);
  EXPECT_FALSE(std::filesystem::exists(second.Root() + "/QUILLON.CFG"));
  other.Release();
  EXPECT_EQ(InitialiseProgram(), StartResult::kStarted);
  EXPECT_TRUE(std::filesystem::exists(second.Root() + "/QUILLON.CFG"));
}

// A QUILLON.CFG that cannot be used is reported at start in a message box (each one whole, down
// to its "Press any key..."), and a save that fails at the end on the standard output.
TEST_F(StartUpTest, SettingsThatCannotBeUsedOrSavedAreReported) {
  struct Case {
    const char* name;
    bool directory;  // QUILLON.CFG is a directory, else a damaged file
    const char* atStart;
    const char* atEnd;
  };
  const Case cases[] = {
      {"damaged", false, "kept as QUILLON.BAK; the default settings are in use.",
       "The settings were not saved: QUILLON.CFG cannot be written (Access denied).\n"},
      {"unreadable", true,
       "QUILLON.CFG cannot be read (Access denied). The default settings "
       "are in use; nothing is saved over it.",
       "The settings were not saved: QUILLON.CFG could not be read at start and is left as it "
       "was.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(directory + "/QUILLON.CFG");
    std::filesystem::remove_all(directory + "/QUILLON.BAK");
    if (c.directory) {
      std::filesystem::create_directory(directory + "/QUILLON.CFG");
    } else {
      std::ofstream(directory + "/QUILLON.CFG") << "1.01 and then nothing that loads";
    }
    std::string shown;
    fake.Then([&] {
      for (int row = 1; row <= 25; ++row) {
        std::string text = Row(row).substr(21, 37);
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty() && text != std::string(text.size(), '\xC4')) shown += text + " ";
      }
    });
    fake.PressKey(' ');
    InitialiseProgram();
    EXPECT_NE(shown.find(c.atStart), std::string::npos) << shown;
    EXPECT_NE(shown.find("Press any key..."), std::string::npos) << shown;

    // The save at the end fails: the file's place is taken by a directory.
    std::filesystem::remove_all(directory + "/QUILLON.CFG");
    std::filesystem::create_directory(directory + "/QUILLON.CFG");
    EXPECT_EQ(ExitReminder(), c.atEnd);
  }
}

}  // namespace
}  // namespace quillon::frame

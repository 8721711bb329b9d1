#include "frame/startup.h"

#include "frame/exit_reminder.h"
#include "frame/frame_fixture.h"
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

}  // namespace
}  // namespace quillon::frame

// Child programs, the environment, the DOS error texts and the DOS shell on the fake platform.
#include <gtest/gtest.h>

#include "comm/call_meter.h"
#include "platform/keys.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/screen.h"
#include "ui/ui_fixture.h"
#include "util/child_program.h"
#include "util/dos_shell.h"

namespace quillon::util {
namespace {

using Arguments = std::vector<std::string>;

// On top of the UI fixture this sets up the call meter and the DOS shell, and points COMSPEC at a
// shell. The runner records each run and returns result instead of starting a process.
class ChildProgramTest : public ui::UiTest {
 protected:
  void SetUp() override {
    ui::UiTest::SetUp();
    comm::InitialiseCallMeter();
    InitialiseDosShell();
    fake.SetEnv("COMSPEC", "/bin/sh");
    fake.SetProgramRunner([this](const std::string& program, const Arguments& arguments) {
      runs.push_back({program, arguments});
      // This records whether the meter display was hidden at the moment the program ran.
      hidden_during_run = !comm::meter.MeterDisplayOn;
      // The runner moves the directory so the shell test can show that the caller puts it back.
      fake.ChangeDirectory("/elsewhere");
      return result;
    });
  }
  struct Run {
    std::string program;
    Arguments arguments;
  };
  std::vector<Run> runs;
  // Each run returns this result. Tests set DosError in it to act out a failed start.
  platform::Platform::ProgramResult result;
  bool hidden_during_run = false;
};

TEST_F(ChildProgramTest, EnvironmentStringsAreFoundByUpperCasedName) {
  fake.SetEnv("PATH", "/usr/bin");
  fake.SetEnv("PATHEXT", "x");
  EXPECT_EQ(GetEnvironmentString("path"), "/usr/bin");
  // The name is upper-cased and a trailing '=' is ignored. "PAT" does not match PATH, and an empty
  // name gives an empty string.
  EXPECT_EQ(GetEnvironmentString("PATH="), "/usr/bin");
  EXPECT_EQ(GetEnvironmentString("PAT"), "");
  EXPECT_EQ(GetEnvironmentString(""), "");
}

TEST_F(ChildProgramTest, CommandsBecomeProgramAndArguments) {
  struct Case {
    std::string command;
    bool useShell;
    std::string program;
    Arguments arguments;
  };
  // An empty command starts COMSPEC with no arguments, with or without useShell. With the shell,
  // the command goes whole after "-c", inner blanks included. Without it, the command is split at
  // blanks and the first word is the program.
  const Case cases[] = {
      {"", false, "/bin/sh", {}},
      {"", true, "/bin/sh", {}},
      {"ls -l  *.TXT", true, "/bin/sh", {"-c", "ls -l  *.TXT"}},
      {"edit  NOTES.TXT x", false, "edit", {"NOTES.TXT", "x"}},
      {"prog", false, "prog", {}},
  };
  for (const Case& c : cases) {
    runs.clear();
    EXPECT_EQ(RunChildProgram(c.command, c.useShell), 0);
    ASSERT_EQ(runs.size(), 1u) << c.command;
    EXPECT_EQ(runs[0].program, c.program) << c.command;
    EXPECT_EQ(runs[0].arguments, c.arguments) << c.command;
  }
}

TEST_F(ChildProgramTest, ErrorsAreReturnedAndNamed) {
  result.DosError = 11;
  EXPECT_EQ(RunChildProgram("x", false), 11);
  fake.SetEnv("COMSPEC", "");
  // With COMSPEC empty, the shell request returns 2, which DosErrorText names "File not found".
  EXPECT_EQ(RunChildProgram("", true), 2);
  // Codes 8, -1 and -4 share the memory text, while -2 and -3 give a bare "DOS error". Other
  // unlisted codes get their number appended, and 0 gives an empty string.
  const std::pair<int, std::string> texts[] = {
      {0, ""},
      {2, "File not found"},
      {3, "Path not found"},
      {5, "Access denied"},
      {6, "Invalid handle"},
      {8, "Insufficient memory"},
      {-1, "Insufficient memory"},
      {-4, "Insufficient memory"},
      {10, "Invalid environment"},
      {11, "Invalid format"},
      {18, "No more files"},
      {-2, "DOS error"},
      {-3, "DOS error"},
      {1, "DOS error 1"},
      {-7, "DOS error -7"},
  };
  for (const auto& [code, text] : texts) EXPECT_EQ(DosErrorText(code), text) << code;
}

TEST_F(ChildProgramTest, ShellGivesBackScreenDirectoryAndMeter) {
  ui::ClearScreenWithBanner();
  ui::PutText("Main menu", 3, 5, 0x1E);
  ui::MoveCursorAbsolute(10, 12);
  std::vector<platform::Cell> before = Snapshot();
  fake.SetDirectory("/work/data");
  // Alt-F10 is queued before 'x', so GetKey runs the shell for the hot key and then returns the
  // next key.
  fake.PressScan(platform::scan::kAltF10);
  fake.TypeText("x");
  EXPECT_EQ(ui::GetKey(), 'x');
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].program, "/bin/sh");
  EXPECT_TRUE(runs[0].arguments.empty());
  // The meter display was off while the shell ran and is on again afterwards.
  EXPECT_TRUE(hidden_during_run);
  EXPECT_TRUE(comm::meter.MeterDisplayOn);
  EXPECT_EQ(fake.CurrentDirectory(), "/work/data");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(ui::ScreenCursorColumn(), 10);
  EXPECT_EQ(ui::ScreenCursorRow(), 12);
}

TEST_F(ChildProgramTest, ShellShowsItsLineAndReportsAFailureAfterTheScreenIsBack) {
  result.DosError = 2;
  fake.SetProgramRunner([this](const std::string&, const Arguments&) {
    // While the shell runs, the top row tells the user how to return.
    EXPECT_EQ(Row(1).substr(0, 32), "Type \"EXIT\" to return to Quillon");
    return result;
  });
  fake.PressScan(platform::scan::kAltF10);
  // The error appears only after the screen is restored, and the blank typed next closes that box.
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("File not found")); });
  fake.TypeText(" ");  // closes the message box
  fake.TypeText("y");
  EXPECT_EQ(ui::GetKey(), 'y');
  EXPECT_FALSE(fake.ScreenContains("File not found"));
}

}  // namespace
}  // namespace quillon::util

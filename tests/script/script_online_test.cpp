// Scripts on line against the stand-in service: the example scripts of the demo directory and
// the log-on script that takes the place of the dialling.
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "core/call_options.h"
#include "script/script_fixture.h"

namespace quillon::script {
namespace {

// A log-on script for the built-in modem: it dials and reports the connection.
const std::initializer_list<std::string> kDial = {"SEND 'ATZ^M'",
                                                  "WAITFOR 'OK'",
                                                  "SEND 'ATDT5551212^M'",
                                                  "WAITFOR 'CONNECT'",
                                                  "IF SUCCESS",
                                                  "RESULT 0",
                                                  "ELSE",
                                                  "RESULT 2",
                                                  "ENDIF"};

std::string ExampleScripts() {
  std::string bytes;
  platform::dos::DosFile file;
  EXPECT_EQ(file.OpenHostPath(QUILLON_SOURCE_DIR "/scripts/demo/SCRIPT.TXT",
                              platform::dos::DosFile::Access::Read),
            platform::dos::kOk);
  platform::dos::ReadWholeFile(file, bytes);
  return bytes;
}

using ScriptOnlineTest = OnlineScriptTest;

TEST_F(ScriptOnlineTest, TheExampleScriptsRunAgainstTheService) {
  WriteScriptFile(ExampleScripts());
  state.ScriptResult = 0;
  ASSERT_TRUE(RunUserScript('6'));
  EXPECT_FALSE(state.ScriptStopped);
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  EXPECT_NE(FileText("GUILD.TXT").find("Welcome "), std::string::npos);
  EXPECT_NE(FileText("WELCOME.TXT").find("Welcome to the Orvia File Transfer Area."),
            std::string::npos);
  EXPECT_FALSE(comm::CarrierDetect());
  EXPECT_NE(FileText("BILLING.TXT").find("Cost"), std::string::npos);

  // Script 7 asks for the page.
  fake.TypeText("400\r", 1.0);
  ASSERT_TRUE(RunUserScript('7'));
  EXPECT_EQ(comm::session.CurrentLine, "P 400?");
  EXPECT_FALSE(state.ScriptStopped);

  // Script 8 captures the board's new messages and logs off.
  ASSERT_TRUE(RunUserScript('8'));
  EXPECT_FALSE(state.ScriptStopped);
  std::string board = FileText("BOARD.TXT");
  EXPECT_NE(board.find("BRO NOR"), std::string::npos) << board;
  EXPECT_NE(board.find("Message 1 of "), std::string::npos) << board;
  EXPECT_NE(board.find("Sub: "), std::string::npos) << board;
  EXPECT_EQ(board.find("<CR> for the next message"), std::string::npos) << board;
  EXPECT_FALSE(comm::CarrierDetect());
  EXPECT_NE(SentAfter("310;1").find("BYE\r"), std::string::npos);
  // Listed once, they are read: a second run captures none.
  ASSERT_TRUE(RunUserScript('8'));
  board = FileText("BOARD.TXT");
  size_t again = board.rfind("BRO NOR");
  ASSERT_NE(again, std::string::npos);
  EXPECT_EQ(board.find("Message ", again), std::string::npos) << board.substr(again);
}

TEST_F(ScriptOnlineTest, SendSpecialCommandWaitsForItsOwnPrompt) {
  // One character after the command is the prompt; with a blank between two quoted
  // arguments the blank is the second one's delimiter, and the prompt is the quote.
  Run({"LOG ONTO '88'", "SENDSPECIALCOMMAND 'DOW WELCOME.TXT'?", "SENDLINE 'Q'",
       "SENDSPECIALCOMMAND \"HELP\" \"?\"", "RESULT 1", "IF SUCCESS", "RESULT 2", "ENDIF"});
  EXPECT_EQ(SentAfter("DOW"), "DOW WELCOME.TXT\rQ\rHELP\r");
  EXPECT_FALSE(state.ScriptStopped);
  EXPECT_EQ(state.ScriptResult, 1);  // no '"' came: the wait failed
}

TEST_F(ScriptOnlineTest, ALogOnScriptHasThreeResults) {
  settings::state.Switch.LogonScript = 3;
  struct Case {
    const char* name;
    std::string file;
    bool connected;
    size_t dials;
  };
  const Case cases[] = {
      {"0: connected", Section('3', kDial), true, 1},
      {"1: run again",
       Section('3', {"IF EXIST 'TRIED'", "SEND 'ATDT5551212^M'", "WAITFOR 'CONNECT'", "RESULT 0",
                     "ELSE", "SNAPSHOT 'TRIED'", "RESULT 1", "ENDIF"}),
       true, 1},
      {"2: give up", Section('3', {"RESULT 2"}), false, 0},
      {"a script error gives up", Section('3', {"RESULT 1", "FROB"}), false, 0},
      {"a missing script gives up", Section('4', kDial), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    comm::HangUp();
    fake.Advance(5);
    platform::dos::DeleteFile("TRIED");
    line->DialTimes.clear();
    WriteScriptFile(c.file);
    settings::state.CurrentGuildHouse = 3;
    comm::session.Aborted = false;
    EXPECT_EQ(comm::GoToPage("400"), c.connected);
    EXPECT_EQ(comm::session.Aborted, !c.connected);
    EXPECT_EQ(line->DialTimes.size(), c.dials);
    EXPECT_EQ(settings::state.CurrentGuildHouse, 3);
    if (c.connected) {
      EXPECT_EQ(comm::session.CurrentLine, "P 400?");
    }
  }
}

TEST_F(ScriptOnlineTest, ALogOnInsideARunningScriptRunsTheLogOnScript) {
  settings::state.Switch.LogonScript = 3;
  WriteScriptFile(Section('3', kDial) +
                  Section('4', {"SETSTRING 1 'before'", "LOG ONTO '400'", "RESULT 9",
                                "SETSTRING 2 'after'", "KEYWAITING ON", "LOG OFF"}));
  ASSERT_TRUE(RunUserScript('4'));
  EXPECT_FALSE(state.ScriptStopped);
  EXPECT_EQ(line->DialTimes.size(), 1u);
  // The log-on script ran with fresh variables; the running script went on after it.
  EXPECT_EQ(state.ScriptVariables[1], "");
  EXPECT_EQ(state.ScriptVariables[2], "after");
  EXPECT_EQ(state.ScriptResult, 9);
  EXPECT_TRUE(state.ScriptSuccess);
  EXPECT_FALSE(comm::CarrierDetect());
  EXPECT_FALSE(comm::session.KeyboardLocked);
}

TEST_F(ScriptOnlineTest, ALogOnScriptThatLogsOnNestsOnlyToTheLimit) {
  // Script 3 logs on through itself: each LOG ON runs it again.
  settings::state.Switch.LogonScript = 3;
  WriteScriptFile(Section('3', {"ECHO OFF", "LOG ON", "RESULT 0"}));
  ASSERT_TRUE(RunUserScript('3'));
  EXPECT_TRUE(state.ScriptStopped);
  EXPECT_TRUE(Shows("Script LOG error:\n  LOG ON\n  Scripts nested too deeply"));
  EXPECT_TRUE(line->DialTimes.empty());
  EXPECT_EQ(state.Depth, 0);
}

TEST_F(ScriptOnlineTest, WaitForDataEndsWhenTheCarrierIsLost) {
  Run({"LOG ON"});
  ASSERT_TRUE(comm::CarrierDetect());
  line->DropAt = fake.Now() + 5;
  double start = fake.Now();
  Run({"WAITFORDATA START"});
  EXPECT_NEAR(fake.Now() - start, 5, 2);  // not the minute of the idle time-out
}

}  // namespace
}  // namespace quillon::script

// The run from the command line with nobody at the keyboard: its options, and a user script or a
// pass carried out against the stand-in service with the log, the summary and the exit status
// it leaves.
#include "frame/unattended_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "comm/log_on.h"
#include "comm/serial_port.h"
#include "comm/session_hooks.h"
#include "frame/automatic_pass.h"
#include "frame/startup.h"
#include "mail/outgoing_file.h"
#include "script/script_file.h"
#include "script/script_fixture.h"
#include "ui/transcript.h"

namespace quillon::frame {
namespace {

TEST(RunOptions, TheCommandLineNamesOneRun) {
  using Args = std::vector<std::string>;
  struct Case {
    Args arguments;
    bool ok;
    int pass;
    char script;
    bool headless;
    Args left;  // what the program's switches get
  };
  const Case cases[] = {
      {{"--pass", "1"}, true, 1, 0, false, {}},
      {{"/MR", "--pass=2", "--headless", "/D50"}, true, 2, 0, true, {"/MR", "/D50"}},
      {{"--script", "5", "/LS3"}, true, 0, '5', false, {"/LS3"}},
      {{"--pass", "3"}, false, 0, 0, false, {}},
      {{"--pass"}, false, 0, 0, false, {}},
      {{"--script", "2"}, false, 0, 0, false, {}},
      {{"--script=10"}, false, 0, 0, false, {}},
      {{"--pass", "1", "--script", "4"}, false, 0, 0, false, {}},
      {{"/K", "-nc"}, true, 0, 0, false, {"/K", "-nc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Args arguments = c.arguments;
    RunOptions options;
    std::string error;
    ASSERT_EQ(TakeRunOptions(arguments, options, error), c.ok);
    EXPECT_EQ(error.empty(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(options.pass, c.pass);
    EXPECT_EQ(options.script, c.script);
    EXPECT_EQ(options.headless, c.headless);
    EXPECT_EQ(arguments, c.left);
  }
}

class UnattendedRunTest : public script::OnlineScriptTest {
 protected:
  void SetUp() override {
    script::OnlineScriptTest::SetUp();
    fake.SetUnattended(true);
  }
  void TearDown() override {
    EndRunLog("");
    script::OnlineScriptTest::TearDown();
  }
  // Runs the pass or script as the command line would and returns the exit status.
  int RunFromCommandLine(RunOptions options) {
    script::LoadScriptNames();
    StartRunLog(options);
    int status = RunUnattended(options, summary);
    EndRunLog(summary);
    return status;
  }
  std::string summary;
};

TEST_F(UnattendedRunTest, AScriptRunsLogsOffAndLeavesItsLog) {
  WriteScriptFile(Section('4', {"LOG ONTO '400'", "NOTE 'At the page.'", "LOG OFF"}));
  RunOptions options;
  options.script = '4';
  EXPECT_EQ(RunFromCommandLine(options), kRunDone);
  EXPECT_EQ(summary, "User script 4 (Test): done, logged off (see QUILLON.LOG)\n");
  std::string log = FileText(kRunLog);
  EXPECT_EQ(log.rfind("--- Quillon, script 4, 1991-06-14 ", 0), 0u) << log;
  // What the on-line window showed: the dialling, the service, the script's notes, the log-off.
  for (const char* text : {"ATDT5551212", "Orvia Information Service", "P 400?", "At the page.",
                           "OFF", "User script 4 (Test): done, logged off"}) {
    EXPECT_NE(log.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(log.find("MOSSFERN"), std::string::npos);  // the password's echo stays masked
  EXPECT_FALSE(comm::CarrierDetect());
  EXPECT_EQ(FileText("BILLING.TXT").size(), 86u);  // the header and the call's record

  // A second run appends to the log.
  EXPECT_EQ(RunFromCommandLine(options), kRunDone);
  EXPECT_NE(FileText(kRunLog).find("--- Quillon, script 4", log.size()), std::string::npos);
}

// A run that writes without end (a script looping with its echo on) stops filling the log at its
// limit, says so once, and still ends with its summary; the next run writes again.
TEST_F(UnattendedRunTest, OneRunsTextInTheLogIsBounded) {
  RunOptions options;
  options.script = '4';
  const std::string line(1023, 'x');
  for (int run = 0; run < 2; ++run) {
    StartRunLog(options);
    for (int64_t i = 0; i <= kRunLogLimit / 1024; ++i) ui::TranscriptLine(line);
    EndRunLog("User script 4: failed\n");
  }
  const std::string log = FileText(kRunLog);
  EXPECT_LE(static_cast<int64_t>(log.size()), 2 * (kRunLogLimit + 1024));
  const size_t first = log.find(kRunLogFull);
  ASSERT_NE(first, std::string::npos);
  const size_t second = log.find(kRunLogFull, first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(log.find("\nUser script 4: failed\n--- Quillon, script 4"), std::string::npos);
  EXPECT_TRUE(log.ends_with(std::string(kRunLogFull) + "\nUser script 4: failed\n"))
      << log.substr(log.size() - 200);
}

TEST_F(UnattendedRunTest, EachOutcomeHasItsStatus) {
  struct Case {
    const char* name;
    std::initializer_list<std::string> script;
    const char* password;
    const char* phone;
    int status;
    const char* outcome;
    bool billed;  // a call was made and recorded
  };
  const Case cases[] = {
      // Left on line by the script: logged off for it.
      {"left on line",
       {"LOG ONTO '400'"},
       "MOSSFERN",
       "5551212",
       kRunDone,
       "done, logged off",
       true},
      {"off line only",
       {"NOTE 'Nothing to call for.'"},
       "MOSSFERN",
       "5551212",
       kRunDone,
       "done",
       false},
      // A script error on line: the call is logged off, not left running.
      {"script error",
       {"LOG ONTO '400'", "FROB"},
       "MOSSFERN",
       "5551212",
       kRunFailed,
       "failed, logged off",
       true},
      {"wrong password",
       {"LOG ONTO '400'"},
       "WRONG",
       "5551212",
       kRunLogOnFailed,
       "could not log on",
       false},
      {"no answer",
       {"LOG ONTO '400'"},
       "MOSSFERN",
       "5550000",
       kRunNoConnection,
       "could not connect",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::dos::DeleteFile("BILLING.TXT");
    WriteScriptFile(Section('5', c.script));
    settings::Config.Password = c.password;
    settings::Config.PhoneNumber = c.phone;
    RunOptions options;
    options.script = '5';
    EXPECT_EQ(RunFromCommandLine(options), c.status);
    EXPECT_EQ(summary, std::string("User script 5 (Test): ") + c.outcome + " (see QUILLON.LOG)\n");
    EXPECT_FALSE(comm::CarrierDetect());
    EXPECT_EQ(platform::dos::FileExists("BILLING.TXT"), c.billed);
  }
  EXPECT_NE(FileText(kRunLog).find("Orvia refused your user ID"), std::string::npos);
}

TEST_F(UnattendedRunTest, APassWithNothingToDoIsDoneWithoutACall) {
  RunOptions pass;
  pass.pass = 2;
  EXPECT_EQ(RunFromCommandLine(pass), kRunDone);
  EXPECT_EQ(summary,
            "OV Mail: 0 letters sent, 0 letters received\n"
            "Automatic pass 2: done, no call was needed (see QUILLON.LOG)\n");
  EXPECT_TRUE(line->DialTimes.empty());
}

// A pass from the command line: a line per GuildHouse and for the mail, then the outcome. A
// pass cut short is not left on line for nobody: it is logged off, or hung up, and recorded.
TEST_F(UnattendedRunTest, APassReportsEachGuildHouseAndEndsTheCallItLeaves) {
  settings::GuildHouses.GuildHouseCount = 2;
  const char* houses[2][3] = {{"PCPROG", "615", "PC Programmers"},
                              {"ASTRO", "310", "Amateur Astronomy"}};
  for (int i = 0; i < 2; ++i) {
    settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(i + 1);
    entry.WorkFileBase = houses[i][0];
    entry.Page = houses[i][1];
    entry.Name = houses[i][2];
    entry.PassOneOptions = "C";
  }
  RunOptions pass;
  pass.pass = 1;
  EXPECT_EQ(RunFromCommandLine(pass), kRunDone);
  EXPECT_EQ(summary,
            "OV Mail: 0 letters sent, 0 letters received\n"
            "PC Programmers: 0 new messages, 0 items sent, 0 files downloaded\n"
            "Amateur Astronomy: 0 new messages, 0 items sent, 0 files downloaded\n"
            "Automatic pass 1: done, logged off (see QUILLON.LOG)\n");
  EXPECT_TRUE(platform::dos::FileExists("PCPROG.TMK"));
  EXPECT_NE(FileText(kRunLog).find("PC Programmers: 0 new messages"), std::string::npos);
  EXPECT_EQ(FileText("BILLING.TXT").size(), 86u);

  fake.SetIdleLimit(3600);
  // The service falls silent in the first GuildHouse's check: the pass is aborted, and the call
  // hung up rather than left for nobody; the second call is recorded too.
  line->OnByte = [this](uint8_t) {
    if (line->Received.ends_with("NEW ALL\r")) line->SilentFrom = fake.Now();
  };
  EXPECT_EQ(RunFromCommandLine(pass), kRunFailed);
  EXPECT_EQ(summary,
            "OV Mail: 0 letters sent, 0 letters received\n"
            "PC Programmers: 0 new messages, 0 items sent, 0 files downloaded, aborted\n"
            "Amateur Astronomy: not reached\n"
            "Automatic pass 1: failed, hung up (see QUILLON.LOG)\n");
  EXPECT_FALSE(comm::CarrierDetect());
  EXPECT_EQ(FileText("BILLING.TXT").size(), 86u + 44u);
}

// A work directory that takes no new file could not record what a call sends: the run makes
// no call, so nothing waiting is sent (to be sent again by every later run), and it says why.
TEST_F(UnattendedRunTest, ARunThatCannotRecordItsWorkMakesNoCall) {
  comm::hooks.WorkDirectoryProblem = WorkDirectoryProblem;
  mail::OutgoingItem letter;
  letter.isMail = letter.mailOnly = true;
  letter.toAddress = "J.DOE";
  letter.subject = "Twice?";
  int64_t position = 0;
  ASSERT_EQ(mail::AppendItem(letter, "Once only.\r\n", "MAIL.REP", position),
            mail::AppendResult::Appended);
  const std::string waiting = FileText("MAIL.REP");
  // Permissions hold the directory shut except for root, whom a directory in the way of the
  // file the check creates stops as well.
  const std::string probe = root + "/_PROBE_.$$$";
  const bool asRoot = geteuid() == 0;
  if (asRoot) {
    std::filesystem::create_directory(probe);
  } else {
    chmod(root.c_str(), 0555);
  }
  RunOptions pass;
  pass.pass = 2;
  const int status = RunFromCommandLine(pass);
  if (asRoot) {
    std::filesystem::remove(probe);
  } else {
    chmod(root.c_str(), 0755);
  }
  EXPECT_EQ(status, kRunFailed);
  EXPECT_TRUE(line->DialTimes.empty());
  EXPECT_EQ(FileText("MAIL.REP"), waiting);
  EXPECT_NE(summary.find("Automatic pass 2: failed, no call made: the work directory cannot be "
                         "written"),
            std::string::npos)
      << summary;
  comm::hooks.WorkDirectoryProblem = nullptr;
}

TEST_F(UnattendedRunTest, AMissingScriptEndsAtOnceWithAFailure) {
  WriteScriptFile(Section('3', {"NOTE 'three'"}));
  RunOptions missing;
  missing.script = '9';
  EXPECT_EQ(RunFromCommandLine(missing), kRunFailed);
  EXPECT_EQ(summary, "User script 9: failed (see QUILLON.LOG)\n");
  EXPECT_NE(FileText(kRunLog).find("There is no script 9 in the script file."), std::string::npos);
}

}  // namespace
}  // namespace quillon::frame

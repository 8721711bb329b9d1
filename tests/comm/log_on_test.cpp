#include "comm/log_on.h"

#include <filesystem>

#include "comm/online_fixture.h"
#include "comm/status_line.h"
#include "comm/waits.h"
#include "core/call_options.h"

namespace quillon::comm {
namespace {

using LogOnTest = OnlineTest;

// A banner that cannot be written (a full disk) leaves the last one as it was.
TEST_F(LogOnTest, ABannerThatCannotBeWrittenLeavesTheLastOne) {
  ASSERT_EQ(platform::dos::WriteWholeFile("MAIL.BTN", "Yesterday's banner\r\n"),
            platform::dos::kOk);
  std::filesystem::create_symlink("/dev/full", root + "/" + kBannerCaptureFile);
  ASSERT_TRUE(GoToPage("400"));
  EXPECT_EQ(FileText("MAIL.BTN"), "Yesterday's banner\r\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root + "/_BANNER_.$$$")));
  HangUp();
}

TEST_F(LogOnTest, DialsLogsOnReachesThePageAndLogsOff) {
  double start = fake.Now();
  ASSERT_TRUE(GoToPage("400"));
  // "ATZ", one second later CR, 1.5 s later "ATDT5551212", one second later CR.
  ASSERT_EQ(line->DialTimes.size(), 1u);
  EXPECT_NEAR(line->DialTimes[0] - start, 3.5, 0.2);
  EXPECT_TRUE(fake.ScreenContains("ATDT5551212"));
  // Three H 0.2 s apart, then the log-on line, its echo masked.
  ASSERT_EQ(line->Received.substr(0, 3), "HHH");
  EXPECT_NEAR(line->Times[1] - line->Times[0], 0.2, 0.02);
  EXPECT_NEAR(line->Times[2] - line->Times[1], 0.2, 0.02);
  EXPECT_EQ(line->Received.substr(3), "HRQ93861,MOSSFERN,400\r");
  EXPECT_TRUE(fake.ScreenContains("SECRET\xFASECRET\xFASEC,400"));
  EXPECT_FALSE(fake.ScreenContains("MOSSFERN"));
  EXPECT_EQ(session.CurrentLine, "P 400?");
  EXPECT_TRUE(meter.CostMeterOn);
  EXPECT_EQ(Row(25).substr(0, 8), "On  RDY ");
  // The lines after the page's "Welcome " line are its banner.
  EXPECT_NE(FileText("MAIL.BTN").find(" 1  Amateur Astronomy (page 310)\r\n"), std::string::npos);

  // The service announced waiting mail: it is read (after leaving the page) before "BYE".
  bool mailRead = false;
  hooks.ReadWaitingMail = [&] { mailRead = true; };
  fake.Advance(60);
  ASSERT_TRUE(LogOff());
  EXPECT_TRUE(mailRead);
  EXPECT_FALSE(CarrierDetect());
  EXPECT_EQ(SentAfter("EXI"), "EXI\rBYE\r");
  EXPECT_EQ(FileText("BILLING.TXT"),
            "      Date      Time  Duration      Cost\r\n"
            "    910614     10:01  00:01:07      0.09  \r\n");
}

TEST_F(LogOnTest, AFarEndThatAnswersAtOnceIsConnectedOnTheFirstDial) {
  line->AnswerSeconds = 0;  // the connection message comes right after the dial command
  fake.PressKey(27, 70);    // a missed connection would wait out the time-out and redial
  double start = fake.Now();
  ASSERT_TRUE(GoToPage("400"));
  EXPECT_EQ(line->DialTimes.size(), 1u);
  EXPECT_EQ(session.CurrentLine, "P 400?");
  EXPECT_LT(fake.Now() - start, 15.0);
}

TEST_F(LogOnTest, ARejectedCommandIsSentAgain) {
  orviad::CallOptions options;
  options.rejectOnce = "HELP";
  Answer(options);
  ASSERT_TRUE(GoToPage("400"));
  ASSERT_TRUE(SendCommand("HELP"));
  EXPECT_EQ(SentAfter("HELP"), "HELP\rHELP\r");
  EXPECT_EQ(session.CurrentLine, "P 400?");
}

TEST_F(LogOnTest, PrimeTimeSwitchesTheRateAndMarksTheRecord) {
  orviad::CallOptions options;
  options.primeTime = true;
  Answer(options);
  ASSERT_TRUE(GoToPage("400"));
  EXPECT_TRUE(session.PrimeTimeCall);
  EXPECT_TRUE(session.MailWaiting);
  double before = meter.CallCost;
  fake.Advance(10.0);
  EXPECT_NEAR(meter.CallCost - before, 10 * 35.0 / 3600, 35.0 / 3600 + 1e-9);
  ASSERT_TRUE(LogOff());
  std::string billing = FileText("BILLING.TXT");
  EXPECT_EQ(billing.substr(billing.size() - 4), " P\r\n");
}

TEST_F(LogOnTest, NoticesAreAnsweredAtThePagePrompt) {
  orviad::CallOptions options;
  options.notice = "ANN";
  Answer(options);
  ASSERT_TRUE(GoToPage("400"));
  EXPECT_EQ(SentAfter("N ANN"), "N ANN This is Quillon speaking.  I will page J.DOE for you.\r");
  EXPECT_TRUE(session.NoticeList.empty());
  EXPECT_EQ(fake.BeepCount(), 3);
  EXPECT_EQ(session.CurrentLine, "P 400?");
}

TEST_F(LogOnTest, AWrongPasswordIsAskedForAgainWithoutThePage) {
  settings::Config.Password = "WRONG";
  line->OnByte = [this](uint8_t byte) {
    if (byte == '\r') settings::Config.Password = "MOSSFERN";
  };
  ASSERT_TRUE(GoToPage("400"));
  // The retry is the user number and password alone; the page follows with the move command.
  EXPECT_EQ(line->Received.substr(3), "HRQ93861,WRONG,400\rHRQ93861,MOSSFERN\rM400\r");
  EXPECT_EQ(session.CurrentLine, "P 400?");
  EXPECT_EQ(line->DialTimes.size(), 1u);
}

TEST_F(LogOnTest, TheLogOnGivesUpAfterItsLimits) {
  struct Case {
    const char* name;
    const char* dropAt;  // the service ends every call there
    int connectLimit;
    LogOnFailure failure;
    const char* message;
    size_t dials;
  };
  const Case cases[] = {
      // A wrong password: three refusals in one call, the third ends it.
      {"refused three times", "", 0, LogOnFailure::kRefused, kLogOnRefused, 1},
      // The service hangs up at every log-on line: three calls and no more.
      {"three calls end at the log-on", orviad::drop::kLogOn, 0, LogOnFailure::kRefused,
       kLogOnCallsFailed, 3},
      // No connection: an unattended run stops after its number of attempts.
      {"no connection", "", 2, LogOnFailure::kNoConnection, kNoConnection, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orviad::CallOptions options;
    options.dropAt = c.dropAt;
    Answer(options);
    line->DialTimes.clear();
    line->Received.clear();
    settings::Config.Password = "WRONG";
    settings::Config.PhoneNumber =
        c.connectLimit > 0 ? std::string("5550000") : settings::kDefaultPhoneNumber;
    session.ConnectAttemptLimit = c.connectLimit;
    session.Aborted = false;
    // The message box (its first line shown here) waits for a key, long after every wait of
    // the log-on.
    const std::string start = std::string(c.message).substr(0, 20);
    std::string shown;
    fake.Then([&] { shown = fake.ScreenContains(start) ? start : "(none)"; }, 600);
    fake.PressKey(27);
    EXPECT_FALSE(GoToPage("400"));
    EXPECT_EQ(shown, start);
    EXPECT_TRUE(session.Aborted);
    EXPECT_EQ(session.LastLogOnFailure, c.failure);
    EXPECT_FALSE(CarrierDetect());
    EXPECT_EQ(line->DialTimes.size(), c.dials);
    if (c.failure == LogOnFailure::kRefused && c.dials == 1) {
      EXPECT_EQ(line->Received.substr(3), "HRQ93861,WRONG,400\rHRQ93861,WRONG\rHRQ93861,WRONG\r");
    }
  }
}

TEST_F(LogOnTest, AFailedPageChangeEndsInANewCallWithThePageInTheLogOnLine) {
  orviad::CallOptions options;
  options.dropAt = orviad::drop::kMove;
  Answer(options);
  ASSERT_TRUE(GoToPage("400"));
  ASSERT_TRUE(GoToPage("88"));
  EXPECT_EQ(line->DialTimes.size(), 2u);
  EXPECT_NE(line->Received.find("M88\r"), std::string::npos);
  EXPECT_EQ(SentAfter("M88\r").substr(4), "HHHHRQ93861,MOSSFERN,88\r");
  EXPECT_EQ(session.CurrentLine, "P 88?");
}

TEST_F(LogOnTest, AnEstablishedCallMovesWithTheMoveCommand) {
  ASSERT_TRUE(GoToPage("400"));
  ASSERT_TRUE(GoToPage("88"));
  ASSERT_TRUE(GoToPage("88"));  // already there: nothing is sent
  EXPECT_EQ(SentAfter(",400\r"), ",400\rM88\r");
  EXPECT_EQ(line->DialTimes.size(), 1u);
}

struct EscCase {
  const char* stage;
  double at;          // seconds after the start of the log-on
  bool carrierAfter;  // the line is left up
};

class EscDuringLogOnTest : public OnlineTest, public ::testing::WithParamInterface<EscCase> {};

TEST_P(EscDuringLogOnTest, EscEndsTheAttemptAndHangsUpWhereItMust) {
  fake.PressKey(27, GetParam().at);
  EXPECT_FALSE(GoToPage("400"));
  EXPECT_TRUE(session.Aborted);
  EXPECT_EQ(CarrierDetect(), GetParam().carrierAfter);
  EXPECT_EQ(line->DialTimes.size(), GetParam().at < 3.5 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Stages, EscDuringLogOnTest,
                         ::testing::Values(EscCase{"modem reset", 0.5, false},
                                           EscCase{"waiting for the connection", 8.0, false},
                                           EscCase{"H sequence", 12.8, true},
                                           EscCase{"after the log-on line", 14.05, false}));

TEST_F(LogOnTest, EscDuringAPageChangeLeavesTheCallUp) {
  ASSERT_TRUE(GoToPage("400"));
  fake.PressKey(27, 0.05);
  EXPECT_FALSE(GoToPage("88"));
  EXPECT_TRUE(CarrierDetect());
  EXPECT_EQ(line->DialTimes.size(), 1u);
}

TEST_F(LogOnTest, ACarrierLostInAMenuIsHungUpAndBilled) {
  ASSERT_TRUE(GoToPage("400"));
  EndOnlineScreen();
  line->DropAt = fake.Now() + 5;
  fake.PressKey('x', 10);
  WaitKeyWithStatus();
  EXPECT_FALSE(CarrierDetect());
  EXPECT_EQ(Row(25).substr(0, 4), "Off ");
  EXPECT_EQ(meter.CallCost, 0);
  EXPECT_EQ(FileText("BILLING.TXT").size(), 86u);
}

TEST_F(LogOnTest, StayOnlineKeepsTheCallAtLogOff) {
  ASSERT_TRUE(GoToPage("400"));
  session.StayOnline = true;
  session.MailWaiting = false;
  EXPECT_TRUE(LogOff());
  EXPECT_TRUE(CarrierDetect());
  EXPECT_EQ(SentAfter("BYE"), "");
}

}  // namespace
}  // namespace quillon::comm

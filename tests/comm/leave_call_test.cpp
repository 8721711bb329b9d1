// Leaving the program while a call is up, on virtual time against the stand-in service: the
// question, the log-off at exit, the hang-up when the end comes from outside, and the billing
// record in every case.
#include "comm/leave_call.h"

#include <string>

#include "comm/status_line.h"
#include "comm/terminal_fixture.h"
#include "frame/exit_reminder.h"
#include "frame/main_menu.h"
#include "settings/program_state.h"
#include "ui/message_box.h"

namespace quillon::comm {
namespace {

namespace scan = platform::scan;

class LeaveCallTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    ui::state.ConfirmExit = ConfirmExitDuringCall;
  }
  bool Billed() { return FileText("BILLING.TXT").find("\r\n    910614") != std::string::npos; }
};

TEST_F(LeaveCallTest, TheQuestionComesOnlyDuringACall) {
  // No call: nothing is asked (no key is scripted, so a question would end the test).
  EXPECT_TRUE(ConfirmExitDuringCall());
  Connect();
  for (auto [key, answer] : {std::pair{'n', false}, std::pair{'y', true}}) {
    fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("A call is in progress. Log off and ")); });
    Press(key);
    EXPECT_EQ(ConfirmExitDuringCall(), answer);
  }
  // An end asked for from outside is not the user's choice: no question.
  fake.RequestEnd();
  EXPECT_TRUE(ConfirmExitDuringCall());
}

TEST_F(LeaveCallTest, AltF9DuringACallAsksThenLogsOffAndBillsAtExit) {
  fake.TypeText("g");
  PressScan(scan::kAltF9, 60);  // in terminal mode after the log-on
  fake.TypeText("n");
  fake.TypeText("M88\r", 1);  // the call goes on
  PressScan(scan::kAltF9, 10);
  fake.TypeText("y");
  settings::state.NavigationCode = settings::kToTerminalMenu;
  frame::RunDispatchLoop();
  EXPECT_TRUE(ui::state.ExitRequested);
  EXPECT_TRUE(CarrierDetect());
  EXPECT_NE(SentAfter("M88\r"), "");

  frame::ExitReminder();
  EXPECT_NE(SentAfter("M88\r").find("BYE\r"), std::string::npos);
  EXPECT_FALSE(CarrierDetect());
  EXPECT_TRUE(Billed());
}

TEST_F(LeaveCallTest, AnEndFromOutsideHangsUpAtOnceAndBills) {
  Connect();
  fake.Advance(30);
  fake.RequestEnd();
  double start = fake.Now();
  EndCallAtExit();
  EXPECT_FALSE(CarrierDetect());
  // No wait for the service's goodbye: only the hang-up's own pauses.
  EXPECT_LT(fake.Now() - start, 5);
  EXPECT_TRUE(Billed());
}

TEST_F(LeaveCallTest, ACallHungUpButNotYetRecordedIsRecordedAtExit) {
  Connect();
  fake.Advance(30);
  HangUp();  // the Terminal menu's H, with no status line drawn since
  EXPECT_GT(meter.CallCost, 0);
  EndCallAtExit();
  EXPECT_TRUE(Billed());
}

}  // namespace
}  // namespace quillon::comm

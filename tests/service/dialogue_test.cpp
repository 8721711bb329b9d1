// The service's conversation, scripted on the core: log-on, pages, moves, rejections and
// log-off, as the system relies on them.
#include <gtest/gtest.h>

#include "core/call.h"
#include "core/service.h"
#include "service/call_driver.h"

namespace quillon::orviad {
namespace {

using testing::CallDriver;
using testing::LineBack;
using testing::SeedPath;

class ServiceDialogue : public ::testing::Test {
 protected:
  Service service_{":memory:", SeedPath()};
};

// LogOn must come back to the log-on prompt, since the password is wrong, and the refusal may show
// neither the Orvia banner nor the typed password.
TEST_F(ServiceDialogue, WrongPasswordAsksAgainAndTheRightOneGoesStraightToThePage) {
  ASSERT_TRUE(service_.Ok()) << service_.Error();
  CallDriver line(service_);
  line.Run(1.0);
  EXPECT_EQ(line.output(), "") << "the service waits for the H characters";
  ASSERT_TRUE(line.LogOn("HRQ93861,WRONGPW,420", "(U#),password: ")) << line.output();
  std::string refused = line.Take();
  EXPECT_EQ(refused.find("Orvia"), std::string::npos);
  EXPECT_EQ(refused.find("WRONGPW"), std::string::npos) << "the password is not echoed";

  // The retry gives the user number in lower case, so the match on it ignores case; the correct
  // password then leads to page 420 with no further prompt.
  ASSERT_TRUE(line.Command("hrq93861,MOSSFERN,420", "P 420?"));
  std::string greeting = line.Take();
  EXPECT_EQ(greeting.find("MOSSFERN"), std::string::npos);
  std::size_t orvia = greeting.find("Orvia");
  std::size_t welcome = greeting.find("\r\nWelcome to the Kitchen Garden GuildHouse\r\n");
  ASSERT_NE(orvia, std::string::npos);
  ASSERT_NE(welcome, std::string::npos);
  // The Orvia banner must come before the page's welcome line, and no log-on prompt may follow it.
  EXPECT_LT(orvia, welcome);
  EXPECT_EQ(greeting.find("U#", orvia), std::string::npos);
}

TEST_F(ServiceDialogue, ALogOnLineSentInPiecesIsTakenWhole) {
  // The system types the user number and password, then the page; nothing is echoed.
  CallDriver line(service_);
  line.Run(1);
  for (int i = 0; i < 3; ++i) {
    line.Send("H");
    line.Run(0.2);
  }
  ASSERT_TRUE(line.WaitFor("U#"));
  line.Send("HRQ93861,MOSSFERN");
  // A twentieth of a second after a line with no carriage return, nothing is echoed and no banner
  // appears, because the log-on waits for the whole line.
  line.Run(0.05);
  EXPECT_EQ(line.output().find("HRQ93861"), std::string::npos);
  EXPECT_EQ(line.output().find("Orvia"), std::string::npos);
  line.Send(",615\r");
  EXPECT_TRUE(line.WaitForPrompt("P 615?")) << line.output();
}

TEST_F(ServiceDialogue, TheFifthWrongLogOnEndsTheCall) {
  CallDriver patient(service_);
  // One failure in LogOn and three in the loop make four, so this fifth try is correct and must
  // still be accepted.
  ASSERT_TRUE(patient.LogOn("NOBODY,NOTHING", "(U#),password: "));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(patient.Command("HRQ93861,BAD", "(U#),password: "));
  ASSERT_TRUE(patient.Command("HRQ93861,MOSSFERN", "P 1?")) << "four failures leave the call up";

  CallDriver stubborn(service_);
  ASSERT_TRUE(stubborn.LogOn("X,Y", "(U#),password: "));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(stubborn.Command("X,Y", "(U#),password: "));
  // LogOn and the loop made four failures, so this is the fifth: after it the call hangs up, and
  // even correct details get no banner.
  stubborn.Send("X,Y\r");
  stubborn.Run(1);
  stubborn.Send("HRQ93861,MOSSFERN\r");
  stubborn.Run(1);
  EXPECT_TRUE(stubborn.call().HungUp());
  EXPECT_EQ(stubborn.output().find("Orvia"), std::string::npos);
}

TEST_F(ServiceDialogue, LogOnWithoutAPageOrWithAnUnknownOneLandsAtTheMainMenu) {
  for (const char* logOn : {"HRQ93861,MOSSFERN", "HRQ93861,MOSSFERN,", "HRQ93861,MOSSFERN,999"}) {
    CallDriver line(service_);
    // No page, an empty page after the comma, or a page such as 999 that does not exist must all
    // end at the main menu prompt.
    ASSERT_TRUE(line.LogOn(logOn, "P 1?")) << logOn << "\n" << line.output();
    EXPECT_NE(line.output().find("\r\nWelcome to Orvia, the Main Menu\r\n"), std::string::npos);
  }
}

TEST_F(ServiceDialogue, MovesAndChoicesChangeThePage) {
  CallDriver line(service_);
  ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,1", "P 1?"));
  struct Step {
    const char* command;
    const char* prompt;
    const char* seen;
  };
  for (Step step : {
           Step{"M615", "P 615?", "\r\nWelcome to the PC Programmers GuildHouse\r\n"},
           Step{"M 310", "P 310?", "\r\nWelcome to the Amateur Astronomy GuildHouse\r\n"},
           Step{"M1;2", "P 88?", "\r\nWelcome to the Orvia File Transfer Area\r\n"},
           Step{"400;4", "P 730?", "\r\nWelcome to the Model Railways GuildHouse\r\n"},
           Step{"M999", "P 730?", "Page 999 is not available."},
           Step{"EXI", "P 730?", ""},
           Step{"", "P 730?", ""},
       }) {
    // Take empties the output so that each step checks only what its own command produced. An
    // empty seen text is found at position zero in any output, so for EXI and the empty line only
    // the prompt is checked.
    line.Take();
    ASSERT_TRUE(line.Command(step.command, step.prompt)) << step.command << "\n" << line.output();
    EXPECT_NE(line.output().find(step.seen), std::string::npos) << step.command;
  }
}

TEST_F(ServiceDialogue, RejectionsStandTwoLinesBeforeThePrompt) {
  struct Case {
    const char* page;
    const char* command;
    const char* prompt;
    const char* rejection;
  };
  for (Case c : {
           Case{"420", "FROBNICATE", "P 420?", "Unrec"},
           Case{"1", "7", "P 1?", "Choice no"},
           Case{"1", "M1;9", "P 1?", "Choice no"},
           Case{"420", "3", "P 420?", "Choice no"},
       }) {
    CallDriver line(service_);
    ASSERT_TRUE(line.LogOn(std::string("HRQ93861,MOSSFERN,") + c.page, c.prompt));
    ASSERT_TRUE(line.Command(c.command, c.prompt)) << c.command;
    // LineBack with 2 gives the second line from the end, the one just above the prompt. rfind at
    // position zero tests that this line begins with the rejection, for example Choice no for a 7
    // on page 1.
    EXPECT_EQ(LineBack(line.output(), 2).rfind(c.rejection, 0), 0u) << c.command << " gave:\n"
                                                                    << line.output();
  }
}

TEST_F(ServiceDialogue, ByeSaysOffAndHangsUp) {
  for (const char* bye : {"BYE", "bye", "/BYE"}) {
    CallDriver line(service_);
    ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,420", "P 420?"));
    // Upper case, lower case and a leading slash must each bring OFF and then the hang-up.
    line.Send(std::string(bye) + "\r");
    EXPECT_TRUE(line.WaitFor("OFF"));
    line.Run(1);
    EXPECT_TRUE(line.call().HungUp()) << bye;
    std::size_t before = line.output().size();
    line.Send("M1\r");
    line.Run(1);
    EXPECT_EQ(line.output().size(), before) << "nothing comes after the hang-up";
  }
}

TEST_F(ServiceDialogue, IdleCallsAreHungUp) {
  CallOptions options;
  options.idleTimeout = 60;
  CallDriver line(service_, options);
  ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,420", "P 420?"));
  // The idle clock counts from the log-on prompt. 59 seconds of silence leave the call up, and 2
  // more, 61 in all, pass the 60-second limit.
  line.Run(59);
  EXPECT_FALSE(line.call().HungUp());
  line.Run(2);
  EXPECT_TRUE(line.call().HungUp());
}

TEST_F(ServiceDialogue, XoffHoldsTheOutputUntilXon) {
  CallDriver line(service_);
  ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,420", "P 420?"));
  line.Take();
  line.Send("\x13");
  line.Send("M615\r");
  // After XOFF (0x13) the M615 command is kept, but for five seconds nothing is sent and no output
  // time is scheduled.
  line.Run(5);
  EXPECT_EQ(line.output(), "");
  EXPECT_EQ(line.call().NextOutputTime(), kNever);
  line.Send("\x11");
  EXPECT_TRUE(line.WaitForPrompt("P 615?"));
  // After XON (0x11) the held page arrives, starting with its line end.
  EXPECT_EQ(line.output().rfind("\r\n", 0), 0u);
}

}  // namespace
}  // namespace quillon::orviad

#include "platform/modem_hayes.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "platform/modem_dial.h"
#include "platform/serial_test_support.h"

namespace quillon::platform {
namespace {

using testing::AnswerNumber;
using testing::SerialFixture;
using testing::Terminal;
using testing::TestFarEnd;

class ModemTest : public ::testing::Test {
 protected:
  // Dials the in-process far end and waits for the connection.
  void Connect(Terminal& terminal) {
    AnswerNumber("5551212", far);
    terminal.Type("ATDT5551212\r");
    ASSERT_TRUE(terminal.WaitFor("CONNECT 2400\r\n"));
    terminal.received.clear();
    terminal.times.clear();
  }

  SerialFixture<FakePlatform> fixture;
  std::shared_ptr<TestFarEnd::Shared> far = std::make_shared<TestFarEnd::Shared>();
};

TEST_F(ModemTest, AnswersCommandLinesWithEchoAndResultCodes) {
  struct Case {
    const char* typed;
    const char* answer;
  } cases[] = {
      {"ATZ\r", "ATZ\r\r\nOK\r\n"},
      {"at\r", "at\r\r\nOK\r\n"},
      {"AT&F&C1&D2 L0M1X4\r", "AT&F&C1&D2 L0M1X4\r\r\nOK\r\n"},
      {"ATJ\r", "ATJ\r\r\nERROR\r\n"},
      {"ATE2\r", "ATE2\r\r\nERROR\r\n"},
      {"ATS12?\r", "ATS12?\r\r\n050\r\n\r\nOK\r\n"},
      {"ATS7=20S7?\r", "ATS7=20S7?\r\r\n020\r\n\r\nOK\r\n"},
      {"ATS99=1\r", "ATS99=1\r\r\nERROR\r\n"},
      {"ATXY\bZ\r", "ATXY\bZ\r\r\nOK\r\n"},  // backspace takes the Y back
      {"ATO\r", "ATO\r\r\nNO CARRIER\r\n"},  // no call to return to
      {"ATD\r", "ATD\r\r\nERROR\r\n"},
      {"ATE0\rAT\r", "ATE0\r\r\nOK\r\n\r\nOK\r\n"},
      {"ATV0\rAT\rATJ\r", "ATV0\r0\rAT\r0\rATJ\r4\r"},
      {"ATQ1\rAT\r", "ATQ1\rAT\r"},  // quiet: echo, no results,
      {"hello\r", "hello\r"},        // not a command: echoed, not answered
  };
  for (const Case& c : cases) {
    ResetSerialHardware();
    Terminal terminal;
    terminal.Type(c.typed);
    terminal.WaitSeconds(1);
    EXPECT_EQ(terminal.received, c.answer) << c.typed;
  }
}

TEST_F(ModemTest, IgnoresTheTerminalWhileDtrIsDown) {
  Terminal terminal;
  terminal.SetDtr(false);
  terminal.Type("ATZ\r");
  terminal.WaitSeconds(1);
  EXPECT_EQ(terminal.received, "");
}

TEST_F(ModemTest, NumericConnectCodeFollowsTheSpeed) {
  AnswerNumber("1", far);
  Terminal terminal(1, 9600);
  terminal.Type("ATV0D1\r");
  terminal.WaitSeconds(4);  // dialling and the handshake take a few seconds
  EXPECT_EQ(terminal.received, "ATV0D1\r12\r");
}

TEST_F(ModemTest, DialResults) {
  struct Case {
    const char* number;
    bool busy;
    const char* result;
  } cases[] = {
      {"5551212", false, "CONNECT 2400"},
      {"5551212", true, "BUSY"},
      {"5550000", false, "NO CARRIER"},  // nobody there, no demo service for this number
  };
  for (const Case& c : cases) {
    ResetSerialHardware();
    far->busy = c.busy;
    AnswerNumber("5551212", far);
    Terminal terminal;
    terminal.Type(std::string("ATDT") + c.number + "\r");
    terminal.WaitSeconds(4);
    EXPECT_NE(terminal.received.find(std::string("\r\n") + c.result + "\r\n"), std::string::npos)
        << c.number << ": " << terminal.received;
    EXPECT_EQ(terminal.Carrier(), std::string(c.result).rfind("CONNECT", 0) == 0);
  }
}

TEST_F(ModemTest, ConnectComesAsSoonAsTheFarEndAnswers) {
  // A modem emulator or an ISDN adapter answers within a moment of the dial command.
  AnswerNumber("5551212", far);
  Terminal terminal;
  terminal.Type("ATDT5551212\r");
  terminal.WaitSeconds(0.5);
  EXPECT_NE(terminal.received.find("\r\nCONNECT 2400\r\n"), std::string::npos);
  EXPECT_TRUE(terminal.Carrier());
}

TEST_F(ModemTest, NoDialtoneWithoutAReadablePhonebook) {
  fixture.platform.SetEnv("QUILLON_PHONEBOOK", "/nonexistent/phonebook");
  Terminal terminal;
  terminal.Type("ATDT5551212\r");
  EXPECT_TRUE(terminal.WaitFor("\r\nNO DIALTONE\r\n"));
}

TEST_F(ModemTest, CarriesDataBothWaysPacedAtTheLineSpeed) {
  Terminal terminal;
  Connect(terminal);
  double start = fixture.platform.Now();
  far->Say(std::string(2400, 'x'), start);
  terminal.Type("hi");
  terminal.WaitSeconds(12);
  ASSERT_EQ(terminal.received, std::string(2400, 'x'));
  // 2400 bytes of 10 bits at 2400 bits a second take 10 seconds.
  EXPECT_NEAR(terminal.times.back() - start, 10.0, 0.1);
  EXPECT_NEAR(terminal.times[1] - terminal.times[0], 10.0 / 2400, 1e-6);
  EXPECT_EQ(far->received, "hi");
  EXPECT_NEAR(far->times[0] - start, 10.0 / 2400, 1e-6);
  EXPECT_NEAR(far->times[1] - far->times[0], 10.0 / 2400, 1e-6);
}

TEST_F(ModemTest, TakesFromTheFarEndOnlyAsFastAsTheLineCarries) {
  Terminal terminal;
  Connect(terminal);
  far->Say(std::string(10000, 'x'), fixture.platform.Now());
  terminal.WaitSeconds(1);
  // 240 bytes a second reach the program; the modem holds a small buffer, no more, so that an
  // XOFF from the program stops the far end quickly.
  EXPECT_NEAR(terminal.received.size(), 240u, 2u);
  EXPECT_GE(far->outgoing.size(), 10000u - 240u - 256u);
}

TEST_F(ModemTest, EscapeNeedsTheGuardTimeOnBothSides) {
  Terminal terminal;
  Connect(terminal);
  // Data just before the pluses: no escape; the pluses are data.
  terminal.Type("a+++");
  terminal.WaitSeconds(2);
  EXPECT_EQ(terminal.received, "");
  // Data right after the pluses: no escape either.
  terminal.Type("+++b");
  terminal.WaitSeconds(2);
  EXPECT_EQ(terminal.received, "");
  EXPECT_EQ(far->received, "a++++++b");
  // Silence, three pluses, silence: command state with the call still up.
  terminal.Type("+++");
  terminal.WaitSeconds(0.5);
  EXPECT_EQ(terminal.received, "");
  terminal.WaitSeconds(1);
  EXPECT_EQ(terminal.received, "\r\nOK\r\n");
  EXPECT_TRUE(terminal.Carrier());
  // Far end data is not passed on in command state; ATO goes back on line.
  far->Say("lost", fixture.platform.Now());
  terminal.WaitSeconds(0.5);
  terminal.Type("ATO\r");
  ASSERT_TRUE(terminal.WaitFor("CONNECT 2400\r\n"));
  far->Say("kept", fixture.platform.Now());
  EXPECT_TRUE(terminal.WaitFor("kept"));
  EXPECT_EQ(terminal.received.find("lost"), std::string::npos);
}

TEST_F(ModemTest, HangsUpOnAthAfterTheEscape) {
  Terminal terminal;
  Connect(terminal);
  terminal.WaitSeconds(1.5);
  terminal.Type("+++");
  ASSERT_TRUE(terminal.WaitFor("OK\r\n"));
  terminal.Type("ATH\r");
  ASSERT_TRUE(terminal.WaitFor("ATH\r\r\nOK\r\n"));
  EXPECT_FALSE(terminal.Carrier());
  EXPECT_TRUE(far->hungUpByCaller);
}

TEST_F(ModemTest, DtrDropHangsUp) {
  Terminal terminal;
  Connect(terminal);
  terminal.SetDtr(false);
  EXPECT_FALSE(terminal.Carrier());
  EXPECT_TRUE(far->hungUpByCaller);
  EXPECT_TRUE(terminal.WaitFor("\r\nNO CARRIER\r\n"));
  terminal.SetDtr(true);
  terminal.Type("AT\r");
  EXPECT_TRUE(terminal.WaitFor("AT\r\r\nOK\r\n"));
}

TEST_F(ModemTest, FarEndHangUpDeliversItsDataThenDropsCarrier) {
  Terminal terminal;
  Connect(terminal);
  far->Say("bye", fixture.platform.Now());
  far->hangUpNow = true;
  ASSERT_TRUE(terminal.WaitFor("bye\r\nNO CARRIER\r\n"));
  EXPECT_FALSE(terminal.Carrier());
}

TEST(ModemPhonebook, FindsNumbersAndFarEnds) {
  const std::string book =
      "# the phonebook\n"
      "555-1212   127.0.0.1:2323   # the demo\n"
      "  7000\ttelnet:bbs.example.org:23\n"
      "8000 exec:orviad --stdio --data 'a # b'\n"
      "9000 nothing-useful\n";
  struct Case {
    const char* number;
    bool found;
    DialTarget::Kind kind;
    const char* where;
  } cases[] = {
      {"5551212", true, DialTarget::Kind::Tcp, "127.0.0.1"},
      {"555 1212", true, DialTarget::Kind::Tcp, "127.0.0.1"},
      {"7000", true, DialTarget::Kind::Telnet, "bbs.example.org"},
      {"8000", true, DialTarget::Kind::Exec, "orviad --stdio --data 'a"},
      {"9000", false, DialTarget::Kind::Tcp, ""},
      {"#", false, DialTarget::Kind::Tcp, ""},
  };
  for (const Case& c : cases) {
    DialTarget target;
    ASSERT_EQ(LookUpNumber(book, c.number, target), c.found) << c.number;
    if (!c.found) continue;
    EXPECT_EQ(target.kind, c.kind) << c.number;
    EXPECT_EQ(c.kind == DialTarget::Kind::Exec ? target.command : target.host, c.where);
  }
}

}  // namespace
}  // namespace quillon::platform

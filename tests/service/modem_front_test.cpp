// The modem bank in front of the service: AT commands in command state, a dial that connects
// to a call of the service, and NO CARRIER when the service hangs up. All on virtual time.
#include "server/modem_front.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/service.h"
#include "service/call_driver.h"

namespace quillon::orviad {
namespace {

using testing::LineDriver;
using testing::SeedPath;

class ModemFrontTest : public ::testing::Test {
 protected:
  LineDriver<ModemFront> Line(CallOptions options = {}) {
    return LineDriver<ModemFront>(std::make_unique<ModemFront>(service_, options, 0.0));
  }

  Service service_{":memory:", SeedPath()};
};

TEST_F(ModemFrontTest, DialsTheServiceLogsOnAndSaysNoCarrierAfterTheLogOff) {
  ASSERT_TRUE(service_.Ok()) << service_.Error();
  LineDriver<ModemFront> line = Line();
  line.Send("AT\r");
  EXPECT_EQ(line.Take(), "AT\r\r\nOK\r\n");
  line.Send("ATE0\r");
  EXPECT_EQ(line.Take(), "ATE0\r\r\nOK\r\n") << "the line that turns echo off is still echoed";
  line.Send("ATDT5551212\r");
  line.Run(kDialSeconds - 0.1);
  EXPECT_EQ(line.Take(), "") << "no echo, and the handshake takes its time";
  line.Run(0.1);
  EXPECT_EQ(line.Take(), "\r\nCONNECT 1200\r\n");

  // From here the line is the service's, exactly as on a direct connection.
  line.Run(1.0);
  EXPECT_EQ(line.output(), "") << "the service waits for the H characters";
  ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN", "P 1?")) << line.output();
  EXPECT_NE(line.Take().find("\r\nUser ID (U#),password: "), std::string::npos);
  line.Send("AT\r");  // online, AT is the service's: a command it does not know
  EXPECT_TRUE(line.WaitForPrompt("P 1?"));
  EXPECT_NE(line.Take().find("Unrecognized command."), std::string::npos);

  line.Send("BYE\r");
  ASSERT_TRUE(line.WaitFor("You are now signed OFF.\r\n")) << line.output();
  double off = line.now();
  line.Take();
  // The carrier is lost S10 (1.4 s) later: on a TCP cable the caller must have the last words
  // well before the connection closes.
  ASSERT_TRUE(line.WaitFor("NO CARRIER"));
  EXPECT_NEAR(line.now() - off, 1.4, 0.01);
  EXPECT_EQ(line.Take(), "\r\nNO CARRIER\r\n");
  EXPECT_TRUE(line.peer().HungUp()) << "the connection ends";
}

TEST_F(ModemFrontTest, AnswersCommandLinesLikeAModem) {
  const std::string ok = "\r\nOK\r\n";
  const std::string error = "\r\nERROR\r\n";
  const std::string longest = "AT" + std::string(kMaxCommandLine - 2, 'M');
  struct Case {
    std::string line;
    std::string answer;  // after the echo of the line
  };
  const Case cases[] = {
      {"AT", ok},
      {"atz", ok},
      {"At&F", ok},
      {"ATE1V1Q0", ok},
      {"ATH", ok},
      {"ATH0", ok},
      {"AT S0=0 X4 M1 L2 &C1 &D2 &K3 B0", ok},
      {"ATS7=30S7?", "\r\n030\r\n" + ok},
      {"ATS12?", "\r\n050\r\n" + ok},
      {"AT&\b", ok},  // a backspace takes back the half-typed command
      {"ATV0", "0\r"},
      {"ATQ1", ""},
      {"ATO", "\r\nNO CARRIER\r\n"},
      {"", ""},
      {longest, ok},
      {longest + "M", error},
      {"HELLO", error},
      {"A", error},
      {"AT&", error},
      {"ATE2", error},
      {"ATH2", error},
      {"ATS99=1", error},
      {"ATS7=256", error},
      {"ATS7", error},
      {"ATK", error},
      {"AT+++", error},
  };
  for (const Case& c : cases) {
    LineDriver<ModemFront> line = Line();
    line.Send(c.line + "\r");
    line.Run(kDialSeconds * 2);
    EXPECT_EQ(line.Take(), c.line + "\r" + c.answer) << c.line;
  }
}

TEST_F(ModemFrontTest, ResultsFollowTheSettingsAndZRestoresThem) {
  LineDriver<ModemFront> line = Line();
  line.Send("ATE0V0\r");
  line.Send("ATX\r");
  line.Send("HELLO\r");
  EXPECT_EQ(line.Take(), "ATE0V0\r0\r0\r4\r");
  line.Send("ATQ1\r");
  line.Send("ATZ\r");
  EXPECT_EQ(line.Take(), "\r\nOK\r\n");
  line.Send("AT\r");
  EXPECT_EQ(line.Take(), "AT\r\r\nOK\r\n");
}

TEST_F(ModemFrontTest, AByteWhileDiallingAbandonsTheDial) {
  LineDriver<ModemFront> line = Line();
  line.Send("ATDP1234\r\n");  // the LF of a CR LF ending is not a key
  line.Run(1.0);
  line.Send(" ");
  line.Run(kDialSeconds * 2);
  EXPECT_EQ(line.Take(), "ATDP1234\r\r\nNO CARRIER\r\n");
  EXPECT_FALSE(line.peer().HungUp()) << "the modem is back in command state";
  line.Send("AT\r");
  EXPECT_EQ(line.Take(), "AT\r\r\nOK\r\n");
}

TEST_F(ModemFrontTest, ThePacedLineConnectsAtItsSpeedAndTheIdleLimitDropsTheCarrier) {
  CallOptions options;
  options.bytesPerSecond = 240;
  options.idleTimeout = 60;
  LineDriver<ModemFront> line = Line(options);
  line.Send("ATD\r");
  ASSERT_TRUE(line.WaitFor("CONNECT 2400\r\n"));
  EXPECT_FALSE(line.peer().HungUp());
  ASSERT_TRUE(line.WaitFor("NO CARRIER", 70)) << line.output();
  EXPECT_NE(line.output().find("No activity for too long"), std::string::npos);
  EXPECT_TRUE(line.peer().HungUp());
  line.Send("ATZ\r");
  EXPECT_EQ(line.output().substr(line.output().size() - 14), "\r\nNO CARRIER\r\n")
      << "nothing answers once the connection is over";
}

TEST_F(ModemFrontTest, GarbageNeverBreaksTheCommandState) {
  LineDriver<ModemFront> line = Line();
  std::mt19937 random(7);
  std::string garbage;
  for (int i = 0; i < 20000; ++i) {
    char c = static_cast<char>(random() & 0xFF);
    if (c == 'D' || c == 'd') continue;  // a dial would hand the line to the service
    garbage.push_back(c);
  }
  line.Send(std::string(10000, 'A'));  // one line far beyond the buffer
  line.Send("\r");
  EXPECT_NE(line.Take().find("\r\nERROR\r\n"), std::string::npos);
  line.Send(garbage);
  line.Run(10);
  line.Send("\rATZ\r");
  line.Run(1);
  std::string out = line.Take();
  EXPECT_EQ(out.substr(out.size() - 6), "\r\nOK\r\n");
}

}  // namespace
}  // namespace quillon::orviad

// The misbehaviours tests ask of the service: rejections, announcements, notices, dropped
// carrier, line noise, slow answers and pacing.
#include <gtest/gtest.h>

#include "core/service.h"
#include "service/call_driver.h"

namespace quillon::orviad {
namespace {

using testing::CallDriver;
using testing::LineBack;
using testing::SeedPath;

// Each test gets a fresh Service over an in-memory database built from the seed.
class Misbehaviour : public ::testing::Test {
 protected:
  Service service_{":memory:", SeedPath()};
};

TEST_F(Misbehaviour, RejectOnceRejectsTheFirstTimeOnly) {
  // The run is made once with each wording of the rejection.
  for (bool asChoice : {false, true}) {
    CallOptions options;
    options.rejectOnce = "m";
    options.rejectAsChoice = asChoice;
    CallDriver line(service_, options);
    ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,420", "P 420?"));
    ASSERT_TRUE(line.Command("M615", "P 420?")) << line.output();
    // rfind(x, 0) == 0 is a starts-with test on the line two back from the prompt.
    EXPECT_EQ(LineBack(line.output(), 2).rfind(asChoice ? "Choice no" : "Unrec", 0), 0u);
    ASSERT_TRUE(line.Command("M615", "P 615?"));
  }
}

TEST_F(Misbehaviour, AnnouncementsComeWithTheGreeting) {
  // KPL20417 has no letters; TST10001 has one unread.
  struct Case {
    const char* logOn;
    bool primeTime;
    bool mailWaiting;
    bool expectPrime;
    bool expectMail;
  };
  // The third case shows the waiting notice for a real unread letter without mailWaiting; the
  // second forces it for a user with no letters.
  for (Case c : {
           Case{"KPL20417,HEDGEROW", false, false, false, false},
           Case{"KPL20417,HEDGEROW", true, true, true, true},
           Case{"TST10001,BRAMBLE", false, false, false, true},
       }) {
    CallOptions options;
    options.primeTime = c.primeTime;
    options.mailWaiting = c.mailWaiting;
    CallDriver line(service_, options);
    ASSERT_TRUE(line.LogOn(c.logOn, "P 1?"));
    const std::string& out = line.output();
    std::size_t welcome = out.find("\r\nWelcome ");
    std::size_t prime = out.find("PRIME TIME");
    std::size_t mail = out.find("WAITING");
    EXPECT_EQ(prime != std::string::npos, c.expectPrime) << c.logOn;
    EXPECT_EQ(mail != std::string::npos, c.expectMail) << c.logOn;
    if (c.expectPrime) {
      // The prime-time announcement must come before the welcome.
      EXPECT_LT(prime, welcome);
    }
    if (c.expectMail) {
      // Cuts out the line holding "WAITING", from the newline before it to the next, and requires
      // "LETTER" on it.
      std::size_t lineStart = out.rfind('\n', mail);
      EXPECT_NE(out.substr(lineStart, out.find('\n', mail) - lineStart).find("LETTER"),
                std::string::npos);
    }
  }
}

TEST_F(Misbehaviour, NoticeComesOnceBeforeThePagePrompt) {
  CallOptions options;
  options.notice = "SYSOP";
  CallDriver line(service_, options);
  ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,420", "P 420?"));
  // The notice is the last line before the first prompt.
  EXPECT_EQ(LineBack(line.output(), 1), "[SYSOP][1] Notice received.");
  line.Take();
  ASSERT_TRUE(line.Command("N SYSOP This is Quillon speaking.", "P 420?"));
  EXPECT_NE(line.output().find("Notice sent to SYSOP."), std::string::npos);
  // After the next command no second notice appears.
  EXPECT_EQ(line.output().find("Notice received"), std::string::npos);
}

TEST_F(Misbehaviour, CarrierDropsAtTheNamedPoint) {
  struct Case {
    const char* point;
    const char* command;  // sent at page 88 after log-on; empty: the drop comes earlier
    const char* lastSeen;
  };
  for (Case c : {
           Case{drop::kLogOn, "", "MOSSFERN"},
           Case{drop::kGreeting, "", "Orvia"},
           Case{drop::kMove, "M420", "M420"},
           Case{drop::kBye, "BYE", "BYE"},
       }) {
    CallOptions options;
    options.dropAt = c.point;
    CallDriver line(service_, options);
    bool reached = line.LogOn("HRQ93861,MOSSFERN,88", "P 88?");
    // An empty command means the drop comes during log-on, so whether LogOn reached its prompt is
    // not asserted.
    if (*c.command != '\0') {
      ASSERT_TRUE(reached) << c.point;
      line.Send(std::string(c.command) + "\r");
    }
    line.Run(1);
    EXPECT_TRUE(line.call().HungUp()) << c.point;
    // No welcome may follow the last text the caller sent or saw.
    EXPECT_EQ(line.output().find("Welcome", line.output().find(c.lastSeen)), std::string::npos)
        << c.point;
    // No "OFF" sign-off text may appear, so the call ended by the drop, not by a log-off.
    EXPECT_EQ(line.output().find("OFF"), std::string::npos) << c.point;
  }
}

TEST_F(Misbehaviour, DropDuringTextEntry) {
  CallOptions options;
  options.dropAt = drop::kText;
  CallDriver line(service_, options);
  ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,98", "P 98?"));
  // ENTER at page 98 opens text entry with a ">" prompt; the first line sent should meet the drop.
  ASSERT_TRUE(line.Command("ENTER", ">"));
  line.Send("first line\r");
  line.Run(1);
  EXPECT_TRUE(line.call().HungUp());
}

TEST_F(Misbehaviour, SlowAnswersStartLateAfterTheLineEnd) {
  CallOptions options;
  options.answerDelay = 4;
  CallDriver line(service_, options);
  ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,420", "P 420?"));
  line.Take();
  line.Send("M615\r");
  // Only the "\r\n" that answers the line end appears at once.
  EXPECT_EQ(line.output(), "\r\n");
  line.Run(3.9);
  // At 3.9 seconds, just short of the 4-second delay, still nothing more has come.
  EXPECT_EQ(line.output(), "\r\n");
  EXPECT_TRUE(line.WaitForPrompt("P 615?"));
}

TEST_F(Misbehaviour, OutputIsPacedAtTheLineSpeed) {
  CallOptions options;
  options.bytesPerSecond = 240;  // 2400 bits per second
  CallDriver line(service_, options);
  ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,420", "P 420?"));
  line.Take();
  double start = line.now();
  line.Send("M615\r");
  ASSERT_TRUE(line.WaitFor("P 615?"));
  // Expected time is bytes over 240 per second, e.g. 480 bytes take 2.0 seconds, within 0.05
  // seconds.
  double expected = static_cast<double>(line.output().size()) / 240;
  EXPECT_NEAR(line.now() - start, expected, 0.05);
}

TEST_F(Misbehaviour, LineNoiseDamagesTheGivenShareOfBytesRepeatably) {
  // Each noisy call waits, sends "HHH" and waits again, the same steps as the clean call below.
  auto noisyOutput = [this](double rate, std::uint32_t seed) {
    CallOptions options;
    options.noiseRate = rate;
    options.noiseSeed = seed;
    CallDriver line(service_, options);
    line.Run(1);
    line.Send("HHH");
    line.Run(1);
    return line.output();
  };
  CallDriver clean(service_);
  clean.Run(1);
  clean.Send("HHH");
  clean.Run(1);
  std::string reference = clean.output();
  std::string noisy = noisyOutput(0.3, 7);
  // Noise changes bytes but never adds or removes any.
  ASSERT_EQ(noisy.size(), reference.size());
  EXPECT_NE(noisy, reference);
  EXPECT_EQ(noisy, noisyOutput(0.3, 7)) << "the same seed gives the same noise";
  // A rate of zero leaves the output equal to the clean call's.
  EXPECT_EQ(noisyOutput(0, 7), reference);
}

}  // namespace
}  // namespace quillon::orviad

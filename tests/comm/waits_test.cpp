#include "comm/waits.h"

#include <thread>

#include "comm/run_bound.h"
#include "comm/session_fixture.h"
#include "platform/serial_test_support.h"

namespace quillon::comm {
namespace {

constexpr uint8_t kScanF4 = 62;
constexpr uint8_t kScanF5 = 63;

using WaitsTest = SessionTest;

TEST_F(WaitsTest, WaitForMatchesAcrossCharactersAndTimesOutWhenIdle) {
  line.At(1.0, "you are at OK");
  EXPECT_TRUE(WaitFor("OK"));
  EXPECT_NEAR(fake.Now(), 1.0, 1e-6);

  // The time-out restarts with every character: 100 s of slow output does not time out.
  for (int i = 1; i <= 10; ++i) line.At(1.0 + i * 10, ".");
  line.At(111.0, "DONE");
  EXPECT_TRUE(WaitFor("DONE"));

  // "OOK": the second O breaks the partial match and is not taken as a new start.
  line.At(fake.Now() + 1, "OOK");
  double start = fake.Now();
  EXPECT_FALSE(WaitFor("OK"));
  EXPECT_NEAR(fake.Now() - start, 61.0, 0.1);
}

TEST_F(WaitsTest, WaitForEitherPrefersTheSecondText) {
  line.At(1.0, "xxAB");
  EXPECT_EQ(WaitForEither("AB", "B"), 2);
  line.At(fake.Now() + 1, "CONNECT 2400");
  EXPECT_EQ(WaitForEither("CONNECT", "NO CARRIER"), 1);
}

TEST_F(WaitsTest, F4EndsWaitForWithSuccessAndWaitForEitherWithFailure) {
  fake.PressScan(kScanF4, 2.0);
  EXPECT_TRUE(WaitFor("never"));
  EXPECT_FALSE(session.FixPromptRequest);
  fake.PressScan(kScanF4, 2.0);
  EXPECT_EQ(WaitForEither("never", "not at all"), 0);
  EXPECT_FALSE(session.FixPromptRequest);
}

TEST_F(WaitsTest, EscAbortsEveryWait) {
  fake.PressKey(27, 1.0);
  EXPECT_FALSE(WaitFor("never"));
  EXPECT_TRUE(session.Aborted);
  EXPECT_FALSE(SendCommand("IND"));
  EXPECT_FALSE(SendCommandWithPrompt("IND", '>'));
}

TEST_F(WaitsTest, F5TogglesStayOnlineOnTheStatusLine) {
  fake.PressScan(kScanF5, 1.0);
  line.At(2.0, "go");
  EXPECT_TRUE(WaitFor("go"));
  EXPECT_TRUE(session.StayOnline);
  EXPECT_EQ(Row(25).substr(22, 4), "STAY");
}

TEST_F(WaitsTest, PromptNeedsAQuietLineButNulsDoNotCount) {
  // The quiet after a prompt is ten character times at the line's speed: about 0.08 s at 1200
  // bit/s, not a fixed 0.3 s. NULs within it do not count.
  line.At(1.0, "Really? no\r\nP 200?");
  line.At(1.02, std::string("\0\0", 2));
  EXPECT_TRUE(WaitForPrompt());
  EXPECT_EQ(session.CurrentLine, "P 200?");
  EXPECT_NEAR(fake.Now(), 1.09, 0.02);

  // A prompt character in the middle of the text, with the rest of the line a few character
  // times later, is not a prompt.
  line.At(fake.Now() + 1, "What? ");
  line.At(fake.Now() + 1.025, "more\r\nP 1>");
  EXPECT_TRUE(WaitForPromptWith('>'));
  EXPECT_EQ(session.CurrentLine, "P 1>");
  EXPECT_EQ(settings::Config.PromptChar, '?');
}

TEST_F(WaitsTest, ACommandRejectedThreeTimesInARowFails) {
  const std::string rejection = "Unrecognized command.\r\nType HELP for the commands.\r\nP 1?";
  // Rejected twice, then taken.
  line.At(1, "\r\n" + rejection);
  line.At(2, "\r\n" + rejection);
  line.At(3, "\r\nYou are at the main menu.\r\nP 1?");
  EXPECT_TRUE(SendCommand("FOO"));
  EXPECT_NEAR(fake.Now(), 3.09, 0.03);
  // Rejected again and again: the third rejection ends it, the fourth reply is not waited for.
  for (int i = 1; i <= 4; ++i) line.At(3 + i, "\r\n" + rejection);
  EXPECT_FALSE(SendCommand("FOO"));
  EXPECT_NEAR(fake.Now(), 6.09, 0.03);
  EXPECT_FALSE(session.Aborted);
}

TEST_F(WaitsTest, ReadLineGivesLinesUntilThePrompt) {
  line.At(1.0, "first\r\nsecond\r\nP 200?");
  std::string text;
  ASSERT_TRUE(ReadLine(text));
  EXPECT_EQ(text, "first");
  ASSERT_TRUE(ReadLine(text));
  EXPECT_EQ(text, "second");
  EXPECT_FALSE(ReadLine(text));
  EXPECT_EQ(session.CurrentLine, "P 200?");
}

TEST_F(WaitsTest, ReadLineGivesEachLineOnceAndGivesUpOnAStalledLine) {
  // The line feed after a line comes late: the line is not given a second time.
  line.At(1.0, "first\r");
  line.At(1.5, "\nsecond\r\npartial");
  std::string text;
  ASSERT_TRUE(ReadLine(text));
  EXPECT_EQ(text, "first");
  ASSERT_TRUE(ReadLine(text));
  EXPECT_EQ(text, "second");
  // Then nothing more: the read ends after the time-out instead of waiting for ever.
  double start = fake.Now();
  EXPECT_FALSE(ReadLine(text));
  EXPECT_GT(fake.Now() - start, settings::Config.TimeoutSeconds - 1);
  EXPECT_LT(fake.Now() - start, settings::Config.TimeoutSeconds + 5);
}

TEST_F(WaitsTest, WaitForDataTimesOutWithoutCarrierAtOnce) {
  double start = fake.Now();
  EXPECT_FALSE(WaitForData());
  EXPECT_LT(fake.Now() - start, 0.1);  // no carrier: nothing to wait for
}

TEST_F(WaitsTest, PumpForRunsForItsTimeAndStopsOnEsc) {
  line.At(0.5, "text");
  PumpFor(1.0);
  EXPECT_NEAR(fake.Now(), 1.0, 0.02);
  EXPECT_EQ(session.CurrentLine, "text");
  fake.PressKey(27, 0.5);
  PumpFor(5.0);
  EXPECT_TRUE(session.Aborted);
  EXPECT_NEAR(fake.Now(), 1.5, 0.02);
}

// A run bound to what it may receive ends once it has received more: the program is asked to
// end, as at the end of its time, and the waits unwind.
TEST_F(WaitsTest, ARunPastItsBoundOnWhatItReceivesEnds) {
  SetRunBound(1);
  auto take = [this](const std::string& bytes) {
    Receive(bytes);
    uint8_t byte = 0;
    while (RxAvailable()) RxGetChar(byte);
  };
  for (int k = 0; k < 256; ++k) take(std::string(4096, 'x'));  // a megabyte
  CheckKeyboardOnline();
  EXPECT_FALSE(fake.EndRequested());
  take("x");
  CheckKeyboardOnline();
  EXPECT_TRUE(fake.EndRequested());
  CheckKeyboardOnline();
  EXPECT_TRUE(session.Aborted);
  EXPECT_TRUE(fake.ScreenContains("This run has received more than 1 MB (QUILLON_RUN_MB)"));
}

// A cable peer that says its last words and closes at once: the words arrive together with the
// loss of the carrier, and the wait still reads them.
TEST(WaitsLine, WaitForReadsWhatArrivedWithTheLossOfTheCarrier) {
  platform::testing::SerialFixture<platform::testing::LivePlatform> live;
  platform::testing::Listener listener;
  live.platform.env["QUILLON_COM1"] = "tcp:127.0.0.1:" + listener.Port();
  ui::InitialiseScreen();
  ui::Initialise();
  settings::Config = settings::ConfigRecord{};
  serial.Settings = SerialSettings{};
  InitialiseSerialPort();
  InitialiseSession();
  SerialOpen();
  SendChar(' ');  // raises DTR: the cable connects
  ASSERT_TRUE(listener.Accept());
  for (int i = 0; i < 500 && !CarrierDetect(); ++i) PumpFor(0.01);
  ASSERT_TRUE(CarrierDetect());
  std::thread peer([&listener] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    platform::testing::WriteTo(listener.Peer(),
                               "Thank you for calling.\r\nYou are now signed OFF.\r\n");
    listener.ClosePeer();
  });
  bool seen = WaitFor("OFF");
  peer.join();
  EXPECT_TRUE(seen);
  InitialiseSession();
}

}  // namespace
}  // namespace quillon::comm

#include "comm/look_back.h"

#include <sys/stat.h>

#include <string>

#include "comm/serial_port.h"
#include "comm/session_fixture.h"
#include "comm/terminal_state.h"
#include "platform/key_decoder.h"

namespace quillon::comm {
namespace {

constexpr uint8_t kEsc = 27;

class LookBackTest : public SessionTest {
 protected:
  // Runs look-back and returns what _LOOKBCK.TXT held while the reader showed it.
  std::string LookBackFile() {
    std::string shown;
    fake.Then([&] {
      shown = FileText(kLookBackFile);
      struct stat info {};
      ASSERT_EQ(stat((root + "/_LOOKBCK.TXT").c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 077, 0u) << "readable by its owner alone";
    });
    fake.PressKey(platform::KeyForChar(kEsc));
    LookBack();
    EXPECT_FALSE(platform::dos::FileExists(kLookBackFile));
    return shown;
  }
  // Receives the text in pieces the ring can hold, processing each.
  void ReceiveAndProcess(const std::string& text) {
    for (size_t at = 0; at < text.size(); at += 1000) {
      Receive(text.substr(at, 1000));
      ProcessAll();
    }
  }
};

TEST_F(LookBackTest, BeforeTheRingWrappedShowsOnlyWhatWasReceived) {
  ReceiveAndProcess("Welcome to Orvia\r\nP 1?");
  EXPECT_EQ(LookBackFile(), "Welcome to Orvia\r\nP 1?");
}

TEST_F(LookBackTest, AfterTheRingWrappedShowsTheLast8192BytesOldestFirst) {
  std::string text;
  for (int i = 0; text.size() < 10000; ++i) text += "line " + std::to_string(i) + "\r\n";
  ReceiveAndProcess(text);
  EXPECT_EQ(LookBackFile(), text.substr(text.size() - kRingSize));
}

TEST_F(LookBackTest, AnEchoedPasswordIsMaskedInTheRing) {
  ReceiveAndProcess("User number: ");
  session.MaskEcho = true;
  ReceiveAndProcess("RQ93861,MOSSFERN");
  session.MaskEcho = false;
  ReceiveAndProcess(",400\r\nWelcome\r\n");
  std::string shown = LookBackFile();
  EXPECT_EQ(shown, "User number: SECRET\xFASECRET\xFASE,400\r\nWelcome\r\n");
}

TEST_F(LookBackTest, LeavingItShowsTheClockAndCostOfNow) {
  InstallClock();
  StartCallMeter();
  fake.Advance(2.1);
  fake.Then([&] { fake.Advance(5); });  // five seconds in the reader
  fake.PressKey(platform::KeyForChar(kEsc));
  LookBack();
  // The screen put back was copied with the clock and cost of two seconds in.
  EXPECT_EQ(Row(1).substr(71, 9), "10:00:07a");
  EXPECT_EQ(Row(1).substr(62, 4), "1.0\x9B");
}

}  // namespace
}  // namespace quillon::comm

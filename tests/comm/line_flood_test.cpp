// The line under flood: the service's output arrives faster than the program takes it in.
// Flow control holds the service back, the receive ring never overflows, and nothing received
// is lost or taken twice.
#include "comm/capture_slots.h"
#include "comm/log_on.h"
#include "comm/online_fixture.h"
#include "comm/waits.h"

namespace quillon::comm {
namespace {

using LineFloodTest = OnlineTest;

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(LineFloodTest, EightyHelpsWithLocalEchoArriveWholeBehindOneXoffAndOneXon) {
  ASSERT_TRUE(GoToPage("1"));
  ASSERT_TRUE(serial.LocalEcho);
  StartCapture();
  size_t sentBefore = line->Received.size();
  // Eighty commands typed ahead while the program does not read the line: about 20 KB of
  // answers, more than twice what the ring holds.
  for (int i = 0; i < 80; ++i) SendLine("HELP");
  fake.Advance(300);
  PumpFor(400);
  captures.CaptureFile.Close();

  std::string capture = FileText("CAPTURE.TXT");
  EXPECT_EQ(Count(capture, "Commands at every page:"), 80u);
  EXPECT_EQ(Count(capture, "  BYE         sign off"), 80u);
  EXPECT_EQ(Count(capture, "HELP\r\n"), 80u);  // each echo once
  std::string sent = line->Received.substr(sentBefore);
  EXPECT_EQ(Count(sent, "\x13"), 1u);
  EXPECT_EQ(Count(sent, "\x11"), 1u);
  EXPECT_LT(sent.find('\x13'), sent.find('\x11'));
  EXPECT_TRUE(serial.FlowOn);
  EXPECT_EQ(capture.find('\x13'), std::string::npos);
}

}  // namespace
}  // namespace quillon::comm

// XMODEM downloads from the service in the same process, on virtual time, over the built-in
// modem: the receive is started while the service is still printing its announcement, as a
// user in terminal mode does who is quicker than the line.
#include <string>

#include "comm/online_fixture.h"
#include "comm/serial_port.h"
#include "comm/waits.h"
#include "comm/xmodem_receive.h"
#include "comm/xmodem_state.h"
#include "settings/config_record.h"

namespace quillon::comm {
namespace {

class XmodemOrviadTest : public OnlineTest {};

TEST_F(XmodemOrviadTest, AReceiveStartedInTheAnnouncementsTailTakesTheBlock) {
  struct Case {
    const char* name;
    uint16_t speed;         // the modem's line speed
    double bytesPerSecond;  // the service's own pace; 0 hands everything to the modem at once
    const char* protocol;
    const char* seen;  // how much of the announcement has arrived when the receive starts
  };
  for (const Case& c : {
           Case{"1K, unpaced service", 1200, 0, "2", "108 bytes in a"},
           Case{"1K, paced service", 1200, 120, "2", "108 bytes in a"},
           Case{"1K, before File is ready", 1200, 0, "2", "XMODEM Blocks"},
           Case{"1K, 300 bits a second", 300, 0, "2", "108 bytes in a"},
           Case{"128, unpaced service", 1200, 0, "1", "108 bytes in a"},
       }) {
    SCOPED_TRACE(c.name);
    orviad::CallOptions options;
    options.bytesPerSecond = c.bytesPerSecond;
    Answer(options);
    settings::Config.Speed = c.speed;
    ReopenLine();
    ASSERT_TRUE(GoToPage("88"));
    SendLine("DOW WELCOME.TXT");
    ASSERT_TRUE(WaitFor("Protocol (Q to quit)?"));
    SendLine(c.protocol);
    ASSERT_TRUE(WaitFor(c.seen));

    bool large = std::string(c.protocol) == "2";
    size_t sentBefore = line->Received.size();
    ASSERT_TRUE(large ? XmodemReceive1K("WELCOME.TXT") : XmodemReceive128("WELCOME.TXT"));
    // The stray text costs one NAK: "C", NAK, the block's ACK, then NAK and ACK for the two
    // EOTs (the last may still be on its way).
    std::string answers = line->Received.substr(sentBefore);
    EXPECT_EQ(answers.substr(0, 4), "C\x15\x06\x15") << ::testing::PrintToString(answers);
    EXPECT_EQ(xmodem.ResentCount, 0);
    std::string data = FileText("WELCOME.TXT");
    EXPECT_EQ(data.size(), large ? 1024u : 128u);
    EXPECT_NE(data.find("Welcome to the Orvia File Transfer Area."), std::string::npos);
    EXPECT_TRUE(WaitFor("Transfer complete."));
    HangUp();
    fake.Advance(5);
  }
}

}  // namespace
}  // namespace quillon::comm

// XMODEM against lrzsz through the serial layer: sx into our receiver (128-byte blocks, and
// 1K blocks with -k) and our sender into rx -c, over a TCP cable on COM1. Every file arrives
// byte for byte, padded to the block size with the sender's fill.
#include <gtest/gtest.h>

#include <algorithm>

#include "comm/lrzsz_peer.h"
#include "comm/xmodem_fixture.h"
#include "comm/xmodem_link.h"
#include "comm/xmodem_receive.h"
#include "comm/xmodem_send.h"
#include "platform/serial_test_support.h"

namespace quillon::comm {
namespace {

using platform::testing::LivePlatform;
using platform::testing::SerialFixture;
using testing::LrzszPeer;
using testing::Padded;
using testing::Pattern;

// What sx sends of a file: with -k, 1K blocks while more than 896 bytes are left, then
// 128-byte blocks; the last block filled with Ctrl-Z.
std::string AsSxSendsIt(const std::string& bytes, bool large) {
  size_t length = 0;
  for (size_t left = bytes.size(); left > 0;) {
    size_t block = large && left > 896 ? 1024 : 128;
    length += block;
    left -= std::min(left, block);
  }
  return bytes + std::string(length - bytes.size(), '\x1A');
}

class XmodemLrzszTest : public ::testing::TestWithParam<size_t> {
 protected:
  XmodemLrzszTest() {
    fixture.platform.env["QUILLON_COM1"] = peer.ComSetting();
    fixture.platform.env["QUILLON_DRIVE_C"] = dir.Path().string();
    testing::ResetTransferState(38400);
    SerialOpen();
  }

  std::filesystem::path Path(const std::string& name) { return dir.Path() / name; }

  testing::TempDirectory dir;
  SerialFixture<LivePlatform> fixture;
  LrzszPeer peer;
};

TEST_P(XmodemLrzszTest, SxIntoOurReceiverBothBlockSizes) {
  const std::string sent = Pattern(GetParam());
  testing::WriteHostFile(Path("source.bin"), sent);
  for (bool large : {false, true}) {
    SCOPED_TRACE(large ? "1K" : "128");
    std::vector<std::string> argv = {"/usr/bin/sx", "-q"};
    if (large) argv.push_back("-k");
    argv.push_back("source.bin");
    ASSERT_TRUE(peer.Start(argv, dir.Path().string()));
    bool done = large ? XmodemReceive1K("C:\\IN.BIN") : XmodemReceive128("C:\\IN.BIN");
    EXPECT_TRUE(done);
    EXPECT_FALSE(session.Aborted);
    EXPECT_EQ(peer.Finish(), 0);
    EXPECT_TRUE(testing::ReadHostFile(Path("IN.BIN")) == AsSxSendsIt(sent, large))
        << "received file differs";
    std::string pushed;
    ASSERT_TRUE(settings::state.DownloadedFiles.Pop(pushed));
    EXPECT_EQ(pushed, "C:\\IN.BIN");
    // The cable closes with the peer; the next round dials again.
    platform::ResetSerialHardware();
    SerialOpen();
  }
}

TEST_P(XmodemLrzszTest, OurSenderIntoRxBothBlockSizes) {
  const std::string sent = Pattern(GetParam(), 7);
  testing::WriteHostFile(Path("OUT.BIN"), sent);
  for (bool large : {false, true}) {
    SCOPED_TRACE(large ? "1K" : "128");
    std::filesystem::remove(Path("got.bin"));
    ASSERT_TRUE(peer.Start({"/usr/bin/rx", "-q", "-c", "got.bin"}, dir.Path().string()));
    // As the Terminal menu does, the upload starts at the receiver's request: a block sent
    // before rx listens is lost, and the answers then run one behind the blocks.
    uint8_t request = 0;
    ASSERT_TRUE(ReadByteTimed(10, request));
    ASSERT_EQ(request, 'C');
    bool done = large ? XmodemSend1K("C:\\OUT.BIN") : XmodemSend128("C:\\OUT.BIN");
    EXPECT_TRUE(done);
    EXPECT_FALSE(session.Aborted);
    EXPECT_EQ(peer.Finish(), 0);
    EXPECT_TRUE(testing::ReadHostFile(Path("got.bin")) == Padded(sent, large ? 1024 : 128))
        << "received file differs";
    platform::ResetSerialHardware();
    SerialOpen();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, XmodemLrzszTest,
                         ::testing::Values(0, 1, 127, 128, 129, 1023, 1024, 1025, 3 << 20));

}  // namespace
}  // namespace quillon::comm

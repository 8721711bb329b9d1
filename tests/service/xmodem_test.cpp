// The service's XMODEM against scripted peers that misbehave as the system's side may:
// NAKs, the first EOT answered with NAK, repeated and damaged blocks, cancels, dropped calls.
#include <gtest/gtest.h>

#include "core/database.h"
#include "core/service.h"
#include "core/xmodem.h"
#include "service/call_driver.h"
#include "service/xmodem_peer.h"

namespace quillon::orviad {
namespace {

using testing::CallDriver;
using testing::Packet;
using testing::SeedPath;

class XmodemService : public ::testing::Test {
 protected:
  // A new CallDriver is made on each call, so one test can log on again with other options, as the
  // carrier-drop test does.
  void LogOn(CallOptions options = {}) {
    line_ = std::make_unique<CallDriver>(service_, options);
    ASSERT_TRUE(line_->LogOn("HRQ93861,MOSSFERN,88", "P 88?"));
  }

  // Starts a 128-byte download of DEMO128.BIN (1280 bytes, 10 blocks).
  void StartDownload() {
    // The "?" waited for is the protocol question. Choice "1" gives the 128-byte blocks. Run(0.5)
    // followed by Take discards the announcement, so later Takes hold only protocol bytes.
    ASSERT_TRUE(line_->Command("DOW DEMO128.BIN", "?"));
    line_->Send("1\r");
    ASSERT_TRUE(line_->WaitFor("File is ready.\r\n"));
    line_->Run(0.5);
    line_->Take();
  }

  std::string Stored(const std::string& name) {
    Statement query = service_.db().Prepare("SELECT content FROM transfer_files WHERE name = ?");
    query.Bind(1, name);
    return query.Step() ? query.Blob(0) : std::string("<missing>");
  }

  Service service_{":memory:", SeedPath()};
  std::unique_ptr<CallDriver> line_;
};

TEST_F(XmodemService, DownloadResendsOnNakAndTimeOutAndRepeatsTheEot) {
  LogOn();
  StartDownload();
  line_->Send("C");
  std::string first = line_->Take();
  // A 128-byte block is 133 bytes: SOH, block number, its complement, 128 data bytes and two CRC
  // bytes.
  ASSERT_EQ(first.size(), 133u);
  line_->Send(std::string(1, xmodem::kNak));
  EXPECT_EQ(line_->Take(), first) << "a NAK brings the same block again";
  // Unpaced, the wait for the answer allows for the block's time on a 300 bits a second line.
  line_->Run(11);
  // The resend comes between 11 and 15 seconds after the block, not earlier.
  EXPECT_EQ(line_->Take(), "") << "no resend while the block may still be on its way";
  line_->Run(4);
  EXPECT_EQ(line_->Take(), first) << "so does a missing answer";
  std::string file;
  // Each ACK of block n brings block n+1, and the ACK of block 10 brings EOT. `first` holds the
  // previous packet, whose data bytes from offset 3 are collected into `file`.
  for (int block = 1; block <= 10; ++block) {
    line_->Send(std::string(1, xmodem::kAck));
    std::string packet = line_->Take();
    if (block < 10) {
      ASSERT_EQ(packet.size(), 133u);
      EXPECT_EQ(packet[1], static_cast<char>(block + 1));
    } else {
      EXPECT_EQ(packet, std::string(1, xmodem::kEot));
    }
    file += first.substr(3, 128);
    first = packet;
  }
  line_->Send(std::string(1, xmodem::kNak));
  EXPECT_EQ(line_->Take(), std::string(1, xmodem::kEot)) << "the first EOT is answered with NAK";
  // The repeated EOT is answered with ACK after a pause, and only then does the service return to
  // the prompt.
  line_->Run(2);
  line_->Send(std::string(1, xmodem::kAck));
  EXPECT_TRUE(line_->WaitForPrompt("P 88?"));
  EXPECT_NE(line_->output().find("Transfer complete."), std::string::npos);
  // DEMO128.BIN is 1280 bytes, exactly ten blocks, so the collected data has no fill beyond the
  // stored content.
  EXPECT_EQ(file, Stored("DEMO128.BIN"));
}

TEST_F(XmodemService, TwoCansEndADownload) {
  LogOn();
  StartDownload();
  line_->Send("C");
  line_->Take();
  // Two CAN bytes in a row end the download with "Transfer aborted." instead of a resend.
  line_->Send(std::string(2, xmodem::kCan));
  EXPECT_TRUE(line_->WaitForPrompt("P 88?"));
  EXPECT_NE(line_->output().find("Transfer aborted."), std::string::npos);
}

TEST_F(XmodemService, UploadTakesRepeatsOnceAndAsksAgainForDamagedBlocks) {
  LogOn();
  ASSERT_TRUE(line_->Command("UPL NEW.TXT", "C"));
  line_->Take();
  std::string one = Packet(1, "first block");
  std::string two = Packet(2, "second block", 1024);
  line_->Send(one);
  EXPECT_EQ(line_->Take(), std::string(1, xmodem::kAck));
  line_->Send(one);  // the ACK was lost: the sender repeats the block
  EXPECT_EQ(line_->Take(), std::string(1, xmodem::kAck));
  std::string damaged = two;
  // Flipping one data bit makes the CRC fail. The NAK appears only once 1.5 seconds have run, and
  // the good copy of block 2 is then taken.
  damaged[50] ^= 0x40;
  line_->Send(damaged);
  line_->Run(1.5);
  EXPECT_EQ(line_->Take(), std::string(1, xmodem::kNak));
  line_->Send(two);
  EXPECT_EQ(line_->Take(), std::string(1, xmodem::kAck));
  line_->Send(std::string(1, xmodem::kEot));
  EXPECT_TRUE(line_->WaitForPrompt("P 88?"));
  // The EOT is answered with ACK, which comes before any text leading back to the prompt.
  EXPECT_EQ(line_->output().substr(0, 1), std::string(1, xmodem::kAck));
  std::string expected = "first block";
  expected.resize(128, xmodem::kFill);
  std::string second = "second block";
  second.resize(1024, xmodem::kFill);
  // 128-byte and 1024-byte blocks can be mixed in one upload. Each block is stored with its Ctrl-Z
  // fill, 1152 bytes in all.
  EXPECT_EQ(Stored("NEW.TXT"), expected + second);
}

TEST_F(XmodemService, UploadOfAnEmptyFileAndRefusedNames) {
  LogOn();
  // Names with a path part, a leading dot, or thirteen characters are refused before any transfer
  // starts.
  for (const char* name : {"../ETC.PWD", "A/B", ".HIDDEN", "THIRTEENCHARS"}) {
    ASSERT_TRUE(line_->Command(std::string("UPL ") + name, "P 88?"));
    EXPECT_NE(line_->Take().find("Give a name"), std::string::npos) << name;
  }
  // A name already present in the area is refused as well.
  ASSERT_TRUE(line_->Command("UPL WELCOME.TXT", "P 88?"));
  EXPECT_NE(line_->Take().find("already in this area"), std::string::npos);
  ASSERT_TRUE(line_->Command("UPL EMPTY.DAT", "C"));
  // An EOT before any block stores an empty file, which differs from the "<missing>" of a refused
  // upload.
  line_->Send(std::string(1, xmodem::kEot));
  EXPECT_TRUE(line_->WaitForPrompt("P 88?"));
  EXPECT_EQ(Stored("EMPTY.DAT"), "");
}

TEST_F(XmodemService, OutOfStepBlockCancelsTheUpload) {
  LogOn();
  ASSERT_TRUE(line_->Command("UPL SKIP.BIN", "C"));
  line_->Take();
  // Block 3 when block 1 is due is out of step, and the first CAN answers it within a second.
  line_->Send(Packet(3, "too far ahead"));
  line_->Run(1);
  EXPECT_EQ(line_->Take(), std::string(1, xmodem::kCan));
  line_->Run(4);
  EXPECT_EQ(line_->Take(), std::string(1, xmodem::kCan)) << "the second CAN comes after a pause";
  EXPECT_TRUE(line_->WaitForPrompt("P 88?"));
  // The cancelled upload leaves no row behind.
  EXPECT_EQ(Stored("SKIP.BIN"), "<missing>");
}

TEST_F(XmodemService, CarrierDropsDuringTransfers) {
  CallOptions options;
  // With dropAt set to the download step, the carrier drops once the first block's ACK arrives.
  options.dropAt = drop::kDownload;
  LogOn(options);
  StartDownload();
  line_->Send("C");
  line_->Send(std::string(1, xmodem::kAck));
  line_->Run(1);
  EXPECT_TRUE(line_->call().HungUp());

  options.dropAt = drop::kUpload;
  LogOn(options);
  ASSERT_TRUE(line_->Command("UPL HALF.BIN", "C"));
  line_->Take();
  line_->Send(Packet(1, "lost"));
  line_->Run(1);
  EXPECT_TRUE(line_->call().HungUp());
  // After the drop in the upload nothing more is sent, not even an ACK for the block, and HALF.BIN
  // is not stored.
  EXPECT_EQ(line_->output(), "");
  EXPECT_EQ(Stored("HALF.BIN"), "<missing>");
}

}  // namespace
}  // namespace quillon::orviad

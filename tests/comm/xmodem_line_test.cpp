// XMODEM on the virtual line: the built-in modem at 2400 bits per second carries the transfer
// to an in-process peer that misbehaves on purpose. Screens are read from the video buffer.
#include <gtest/gtest.h>

#include "comm/incoming.h"
#include "comm/serial_port.h"
#include "comm/xmodem_far_ends.h"
#include "comm/xmodem_fixture.h"
#include "comm/xmodem_link.h"
#include "comm/xmodem_receive.h"
#include "comm/xmodem_send.h"
#include "platform/fake/fake_platform.h"
#include "platform/serial_test_support.h"
#include "ui/colours.h"

namespace quillon::comm {
namespace {

using platform::testing::SerialFixture;
using testing::Padded;
using testing::Pattern;
using testing::ReceiverFarEnd;
using testing::SenderFarEnd;

constexpr uint16_t kSpeed = 2400;

class XmodemLineTest : public ::testing::Test {
 protected:
  XmodemLineTest() {
    fake().SetEnv("QUILLON_DRIVE_C", dir.Path().string());
    testing::ResetTransferState(kSpeed);
    SerialOpen();
  }
  ~XmodemLineTest() override { platform::SetInProcessDialer(nullptr); }

  platform::FakePlatform& fake() { return fixture.platform; }
  std::string Row(int row) { return fake().ScreenRow(row - 1); }
  std::string Received() { return testing::ReadHostFile(dir.Path() / "IN.BIN"); }
  // No file under the name, and none left where the download was received.
  bool NothingReceived() {
    return !std::filesystem::exists(dir.Path() / "IN.BIN") &&
           !std::filesystem::exists(dir.Path() / "_XMODEM_.$$$");
  }

  // Dials the peer and waits for the carrier.
  void Connect(std::function<std::unique_ptr<platform::FarEnd>()> make) {
    platform::SetInProcessDialer([make](const std::string&, double) { return make(); });
    ASSERT_TRUE(testing::DialPeer(fake()));
  }
  void ConnectSender(const std::string& data, SenderFarEnd::Plan plan) {
    Connect([this, data, plan] { return std::make_unique<SenderFarEnd>(data, plan, sent); });
  }

  testing::TempDirectory dir;
  SerialFixture<platform::FakePlatform> fixture;
  SenderFarEnd::Result sent;
};

TEST_F(XmodemLineTest, DownloadShowsTheWindowAndKeepsTheStatistics) {
  const std::string data = Pattern(3000);
  std::vector<std::string> rows;
  uint8_t titleColour = 0, valueColour = 0;
  SenderFarEnd::Plan plan;
  plan.onAck = [&](int block) {
    if (block == 1) {
      for (int row = 14; row <= 24; ++row) rows.push_back(Row(row));
      titleColour = fake().Video().At(3, 13).attr;
      valueColour = fake().Video().At(18, 16).attr;
    }
  };
  settings::Config.StatsBytes = 100000;
  settings::Config.StatsSeconds = 1000;
  session.ExpectedBlocks = 3;
  ConnectSender(data, plan);
  ASSERT_TRUE(XmodemReceive1K("C:\\DL\\..\\IN.BIN"));
  fake().Advance(1);  // the last ACK reaches the peer
  EXPECT_EQ(Received(), Padded(data, 1024));
  EXPECT_FALSE(session.Aborted);
  EXPECT_TRUE(sent.finished);

  // The window after the first block, on rows 14 to 24 of the 25-row screen.
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0].substr(2, 20), " Downloading IN.BIN ");
  EXPECT_EQ(titleColour, ui::Colour(ui::kTitleColour));
  EXPECT_EQ(valueColour, ui::Colour(ui::kFormValueColour));
  EXPECT_EQ(rows[1].substr(2, 28), "Press Esc to abort transfer ");
  EXPECT_EQ(rows[3].substr(2, 25), " Bytes received 1024     ");
  EXPECT_EQ(rows[4].substr(2, 22), "Blocks received 1 of 3");
  EXPECT_EQ(rows[5].substr(2, 17), " Blocks re-sent 0");
  EXPECT_EQ(rows[6].substr(2, 17), "         Errors 0");
  // 101024 bytes in about 1004 seconds at 2400 bits a second: about 100 bytes a second, 42 %.
  EXPECT_EQ(rows[3].substr(32, 16), " Transfer speed ");
  double speed = std::stod(rows[3].substr(48));
  EXPECT_NEAR(speed, 100.6, 0.3);
  EXPECT_EQ(rows[3].substr(48 + rows[3].substr(48).find(' '), 11), " bytes/sec ");
  EXPECT_EQ(rows[4].substr(32, 16), "     Efficiency ");
  EXPECT_NEAR(std::stod(rows[4].substr(48)), 41.9, 0.2);
  EXPECT_EQ(rows[5].substr(32, 24), "   Elapsed time 00:00:04");
  EXPECT_EQ(rows[6].substr(32, 24), " Est. time left 00:00:20");
  EXPECT_EQ(rows[9].substr(2, 30), "ACKNOWLEDGING RECEIPT         ");

  // 3 blocks of 1024 bytes added to the history; the name is kept for the exit reminder.
  EXPECT_EQ(settings::Config.StatsBytes, 100000 + 3072);
  EXPECT_GT(settings::Config.StatsSeconds, 1000 + 10);
  std::string name;
  ASSERT_TRUE(settings::state.DownloadedFiles.Pop(name));
  EXPECT_EQ(name, "C:\\DL\\..\\IN.BIN");
  // The window is gone.
  EXPECT_EQ(Row(14).find("Downloading"), std::string::npos);
}

TEST_F(XmodemLineTest, DownloadFaultsTheReceiverRecoversFrom) {
  struct Case {
    const char* name;
    SenderFarEnd::Plan plan;
    int resent;
  };
  auto plan = [](auto change) {
    SenderFarEnd::Plan p;
    p.blockSize = 128;
    change(p);
    return p;
  };
  const Case cases[] = {
      {"lost ACK", plan([](auto& p) { p.ackLostAfter = {2}; }), 0},
      {"bad CRC", plan([](auto& p) { p.badCrcOnce = {3}; }), 1},
      {"out of sequence", plan([](auto& p) { p.wrongNumberOnce = {2}; }), 1},
      {"single CAN", plan([](auto& p) { p.singleCanBefore = 2; }), 0},
      // Block 257 is numbered 1 again after 0.
      {"block numbers wrap", plan([](auto&) {}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ResetTransferState(kSpeed);
    SerialOpen();
    sent = {};
    const std::string data = Pattern(std::string(c.name) == "block numbers wrap" ? 260 * 128 : 500);
    ConnectSender(data, c.plan);
    ASSERT_TRUE(XmodemReceive128("C:\\IN.BIN"));
    EXPECT_TRUE(Received() == Padded(data, 128));
    EXPECT_FALSE(session.Aborted);
    EXPECT_EQ(xmodem.ResentCount, c.resent);
    HangUp();
    fake().Advance(1);
  }
}

TEST_F(XmodemLineTest, TheEndNeedsTwoEotsAndAShortSilence) {
  const std::string data = Pattern(200);
  double lastBlock = -1;
  SenderFarEnd::Plan plan;
  plan.onAck = [&](int) { lastBlock = fake().Now(); };
  ConnectSender(data, plan);
  // Text still waiting when the download starts is read as text, not taken for a stray byte of
  // the transfer (no purge, no NAK before the first block).
  for (char c : std::string("File is ready.\r\n")) RxInject(static_cast<uint8_t>(c));
  ASSERT_TRUE(XmodemReceive1K("C:\\IN.BIN"));
  // From the ACK of the last block to our ACK of the second EOT: the sender's two EOTs and a
  // few character times of quiet after each, not seconds.
  EXPECT_LT(fake().Now() - lastBlock, 0.5);
  fake().Advance(1);
  // "C", ACK for the block, NAK for the first EOT, ACK for the second.
  EXPECT_EQ(sent.receivedFromUs, "C\x06\x15\x06");
  EXPECT_TRUE(sent.finished);
  EXPECT_EQ(Received(), Padded(data, 1024));

  // The sender repeats its EOT (our ACK was lost) and a CAN strays after it: the session
  // answers the EOT again and shows neither; the service's next text is read as usual, and an
  // EOT after that text is no longer answered.
  for (char c : std::string("\x04\x18Transfer complete.\r\nP 1?\x04")) {
    RxInject(static_cast<uint8_t>(c));
  }
  std::string lines;
  while (RxAvailable()) {
    ProcessIncomingChar();
    if (session.PrevChar == '\r') lines += session.CurrentLine + "|";
  }
  EXPECT_EQ(lines, "Transfer complete.|");
  EXPECT_EQ(session.CurrentLine, "P 1?");
  fake().Advance(1);
  EXPECT_EQ(sent.receivedFromUs, "C\x06\x15\x06\x06");
}

TEST_F(XmodemLineTest, AFullDiskCancelsBeforeTheEndIsAcknowledged) {
  // The blocks reach the disk in batches: what the disk refuses at the last of them is told to
  // the sender by a cancel, never by an ACK of its end.
  std::filesystem::create_symlink("/dev/full", dir.Path() / "_XMODEM_.$$$");
  ConnectSender(Pattern(3000), {});
  EXPECT_FALSE(XmodemReceive1K("C:\\IN.BIN"));
  EXPECT_TRUE(session.Aborted);
  fake().Advance(3);
  EXPECT_FALSE(sent.finished);
  EXPECT_TRUE(sent.cancelled);
  EXPECT_TRUE(NothingReceived());
}

TEST_F(XmodemLineTest, AnEotFollowedByDataWasADamagedBlock) {
  // The second block's header arrives as an EOT: the rest of the block follows at once, so
  // the receiver purges it and asks for the block again instead of ending the file there.
  const std::string data = Pattern(3000);
  SenderFarEnd::Plan plan;
  plan.eotHeaderOnce = {2};
  ConnectSender(data, plan);
  ASSERT_TRUE(XmodemReceive1K("C:\\IN.BIN"));
  EXPECT_EQ(Received(), Padded(data, 1024));
  EXPECT_FALSE(session.Aborted);
}

TEST_F(XmodemLineTest, DoubleCanEndsTheDownloadAsAborted) {
  SenderFarEnd::Plan plan;
  plan.doubleCanBefore = 3;
  ConnectSender(Pattern(5000), plan);
  EXPECT_FALSE(XmodemReceive1K("C:\\IN.BIN"));
  EXPECT_TRUE(session.Aborted);
  fake().Advance(1);
  // NAK for the first CAN, ACK for the second.
  EXPECT_EQ(sent.receivedFromUs.substr(sent.receivedFromUs.size() - 2), "\x15\x06");
  // The blocks received so far are not kept; nothing is pushed for the reminder.
  EXPECT_TRUE(NothingReceived());
  EXPECT_TRUE(settings::state.DownloadedFiles.Empty());
}

// lrzsz cancels with a burst of CANs wiped by as many backspaces, and then falls silent.
const std::string kLrzszCancel = std::string(10, '\x18') + std::string(10, '\b');

TEST_F(XmodemLineTest, APeersCancelBurstEndsTheDownloadAtOnce) {
  struct Case {
    const char* name;
    std::string burst;
    bool cancelled;
  };
  const Case cases[] = {
      {"where a block belongs", kLrzszCancel, true},
      {"during the flush after a stray byte", "x" + kLrzszCancel, true},
      {"two CANs during the flush", "x\x18\x18", true},
      {"a single CAN during the flush", "x\x18", false},
      {"CANs followed by other bytes", "x\x18\x18y", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ResetTransferState(kSpeed);
    SerialOpen();
    sent = {};
    SenderFarEnd::Plan plan;
    plan.burstBefore = 3;
    plan.burst = c.burst;
    ConnectSender(Pattern(5000), plan);
    double start = fake().Now();
    EXPECT_FALSE(XmodemReceive1K("C:\\IN.BIN"));
    EXPECT_EQ(session.Aborted, c.cancelled);
    if (c.cancelled) {
      EXPECT_LT(fake().Now() - start, 20);            // two blocks at 2400 bit/s, then the cancel
      EXPECT_EQ(sent.receivedFromUs.back(), '\x06');  // the cancel is acknowledged
    } else {
      EXPECT_EQ(xmodem.ErrorCount, 10);  // the silent peer is given up after ten time-outs
    }
    EXPECT_TRUE(NothingReceived());
    HangUp();
    fake().Advance(1);
  }
}

// A line that drops in the middle of a transfer sends nothing more: the transfer ends as soon as
// the carrier is gone, not after ten time-outs.
TEST_F(XmodemLineTest, DroppedCarrierEndsTheTransferAtOnce) {
  SenderFarEnd::Plan plan;
  plan.hangUpAfter = 2;
  ConnectSender(Pattern(5000), plan);
  double start = fake().Now();
  EXPECT_FALSE(XmodemReceive1K("C:\\IN.BIN"));
  EXPECT_FALSE(session.Aborted);
  EXPECT_FALSE(CarrierDetect());
  EXPECT_LT(xmodem.ErrorCount, 2);
  EXPECT_LT(fake().Now() - start, 15);
  EXPECT_TRUE(NothingReceived());
}

TEST_F(XmodemLineTest, OnlyACompleteDownloadReplacesTheFileOfItsName) {
  testing::WriteHostFile(dir.Path() / "IN.BIN", "the older file");
  SenderFarEnd::Plan cancelling;
  cancelling.doubleCanBefore = 3;
  ConnectSender(Pattern(5000), cancelling);
  EXPECT_FALSE(XmodemReceive1K("C:\\IN.BIN"));
  EXPECT_EQ(Received(), "the older file");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "_XMODEM_.$$$"));
  HangUp();
  fake().Advance(1);

  testing::ResetTransferState(kSpeed);
  SerialOpen();
  ConnectSender(Pattern(3000), {});
  ASSERT_TRUE(XmodemReceive1K("C:\\IN.BIN"));
  EXPECT_TRUE(Received() == Padded(Pattern(3000), 1024));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "_XMODEM_.$$$"));
  std::string name;
  ASSERT_TRUE(settings::state.DownloadedFiles.Pop(name));
  EXPECT_EQ(name, "C:\\IN.BIN");
}

// A line that never goes quiet: a byte of noise every 50 ms, from the moment the call is up.
class Babbler : public platform::FarEnd {
 public:
  Babbler(double start, std::string& received) : next_(start), received_(received) {}
  Status State() const override { return Status::Connected; }
  void Send(uint8_t byte, double) override { received_ += static_cast<char>(byte); }
  bool Peek(uint8_t& byte, double& due) override {
    byte = static_cast<uint8_t>('a' + count_ % 26);
    due = next_;
    return true;
  }
  void Pop() override {
    ++count_;
    next_ += 0.05;
  }
  void HangUp() override {}
  double NextEventTime() const override { return next_; }
  void Service(double) override {}
  void StartAt(double time) { next_ = time; }

 private:
  double next_;
  int count_ = 0;
  std::string& received_;
};

TEST_F(XmodemLineTest, TheQuietLineWaitTakesTwoSecondsAndEndsAtAByteOrEsc) {
  std::string fromUs;
  Babbler* babbler = nullptr;
  Connect([&] {
    auto made = std::make_unique<Babbler>(platform::kForever, fromUs);
    babbler = made.get();
    return made;
  });
  double start = fake().Now();
  babbler->StartAt(start + 3.5);
  EXPECT_TRUE(WaitLineQuiet());
  EXPECT_NEAR(fake().Now() - start, 36 / platform::kTicksPerSecond, 0.01);

  EXPECT_FALSE(WaitLineQuiet());  // the first byte comes 1.5 s into this wait
  EXPECT_NEAR(fake().Now() - start, 3.5, 0.01);
  EXPECT_FALSE(xmodem.TransferDone);

  fake().PressKey('x', 0.01);  // any other key is read and ignored
  fake().PressKey(27, 0.5);
  serial.RxTail = serial.RxHead;
  double until = fake().Now() + 60;
  EXPECT_EQ(PurgeLine(0, until), Purge::Noisy);
  EXPECT_TRUE(xmodem.TransferDone);
  EXPECT_LT(fake().Now(), until - 55);
  fake().Advance(0.1);
  EXPECT_EQ(fromUs, "\x18\x18");  // Esc cancelled the transfer
}

TEST_F(XmodemLineTest, ANeverQuietLineEndsAtTheErrorLimitOrAtEsc) {
  struct Case {
    const char* name;
    bool upload;
    double escAfter;  // 0: no key
  };
  const Case cases[] = {
      {"download", false, 0},
      {"download, Esc during a purge", false, 20},
      {"upload", true, 0},
      {"upload, Esc during a purge", true, 20},
  };
  testing::WriteHostFile(dir.Path() / "UP.BIN", Pattern(5000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ResetTransferState(kSpeed);
    SerialOpen();
    std::string fromUs;
    Connect([&] { return std::make_unique<Babbler>(fake().Now(), fromUs); });
    if (c.escAfter > 0) fake().PressKey(27, c.escAfter);
    double start = fake().Now();
    bool done = c.upload ? XmodemSend1K("C:\\UP.BIN") : XmodemReceive1K("C:\\IN.BIN");
    double took = fake().Now() - start;
    EXPECT_FALSE(done);
    EXPECT_EQ(session.Aborted, c.upload && c.escAfter > 0);  // only Esc in an upload aborts
    ASSERT_GE(fromUs.size(), 2u);
    EXPECT_EQ(fromUs.substr(fromUs.size() - 2), "\x18\x18");
    if (c.escAfter > 0) {
      EXPECT_LT(took, c.escAfter + 3);  // at once, but for the cancel's two pauses
      EXPECT_LT(xmodem.ErrorCount, 10);
    } else {
      EXPECT_EQ(xmodem.ErrorCount, 10);
      EXPECT_LT(took, 400);
    }
    HangUp();
    fake().Advance(1);
  }
}

TEST_F(XmodemLineTest, LineNoiseNeverCorruptsAFile) {
  const std::string data = Pattern(6000, 3);
  int completed = 0;
  for (double rate : {0.0002, 0.001, 0.005, 0.02}) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(::testing::Message() << "rate " << rate << " seed " << seed);
      testing::ResetTransferState(kSpeed);
      SerialOpen();
      sent = {};
      SenderFarEnd::Plan plan;
      plan.noise = rate;
      Connect([this, data, plan, seed] {
        SenderFarEnd::Plan seeded = plan;
        return std::make_unique<SenderFarEnd>(data, seeded, sent, seed);
      });
      bool done = XmodemReceive1K("C:\\IN.BIN");
      std::string got = Received();
      if (done) {
        ++completed;
        EXPECT_TRUE(got == Padded(data, 1024));
      } else {
        // A cancel leaves the name as it was: empty, or the file of an earlier complete run.
        EXPECT_TRUE(got.empty() || got == Padded(data, 1024));
      }
      HangUp();
      fake().Advance(1);
    }
  }
  EXPECT_GT(completed, 0);
}

TEST_F(XmodemLineTest, UploadOfThreeBlocksAndOfAnEmptyFile) {
  testing::WriteHostFile(dir.Path() / "UP.TXT", Pattern(300));
  ReceiverFarEnd::Result got;
  std::string blocksField;
  Connect([&] {
    return std::make_unique<ReceiverFarEnd>(got, fake().Now() + 0.5, 0, [&](int block) {
      if (block == 2) blocksField = Row(18).substr(2, 22);
    });
  });
  ASSERT_TRUE(XmodemSend128("C:\\UP.TXT"));
  EXPECT_EQ(got.blocks, 3);
  EXPECT_TRUE(got.eot);
  EXPECT_TRUE(got.data == Padded(Pattern(300), 128));
  EXPECT_EQ(session.ExpectedBlocks, 3);
  EXPECT_EQ(blocksField, "    Blocks sent 1 of 3");
  EXPECT_FALSE(session.Aborted);

  HangUp();
  fake().Advance(1);
  testing::WriteHostFile(dir.Path() / "EMPTY.TXT", "");
  ReceiverFarEnd::Result none;
  Connect([&] { return std::make_unique<ReceiverFarEnd>(none, fake().Now() + 0.5); });
  ASSERT_TRUE(XmodemSend1K("C:\\EMPTY.TXT"));
  EXPECT_TRUE(none.eotFirst);
  EXPECT_EQ(session.ExpectedBlocks, 1);
  EXPECT_EQ(xmodem.BlockCount, 0);
}

TEST_F(XmodemLineTest, UploadCancelledByTheServiceOrAMissingFile) {
  testing::WriteHostFile(dir.Path() / "UP.BIN", Pattern(5000));
  ReceiverFarEnd::Result got;
  Connect([&] { return std::make_unique<ReceiverFarEnd>(got, fake().Now() + 0.5, 2); });
  EXPECT_FALSE(XmodemSend1K("C:\\UP.BIN"));
  EXPECT_TRUE(session.Aborted);
  EXPECT_EQ(got.blocks, 2);

  session.Aborted = false;
  EXPECT_FALSE(XmodemSend1K("C:\\NOSUCH.BIN"));
  EXPECT_TRUE(session.Aborted);
}

// Ten errors end an upload without Aborted: only the result tells that the file did not go.
TEST_F(XmodemLineTest, AnUploadNobodyTakesFailsAfterTenErrorsWithoutAborting) {
  testing::WriteHostFile(dir.Path() / "UP.BIN", Pattern(2000));
  EXPECT_FALSE(XmodemSend1K("C:\\UP.BIN"));
  EXPECT_FALSE(session.Aborted);
  EXPECT_EQ(xmodem.ErrorCount, 10);
}

TEST_F(XmodemLineTest, APeersCancelBurstEndsTheUploadAtOnce) {
  testing::WriteHostFile(dir.Path() / "UP.BIN", Pattern(20000));
  ReceiverFarEnd::Result got;
  Connect([&] {
    auto receiver = std::make_unique<ReceiverFarEnd>(got, fake().Now() + 0.5, 2);
    receiver->CancelWith(kLrzszCancel);
    return receiver;
  });
  double start = fake().Now();
  EXPECT_FALSE(XmodemSend1K("C:\\UP.BIN"));
  EXPECT_TRUE(session.Aborted);
  EXPECT_LT(fake().Now() - start, 20);
  EXPECT_EQ(got.blocks, 2);
}

TEST_F(XmodemLineTest, EscCancelsAnUpload) {
  testing::WriteHostFile(dir.Path() / "UP.BIN", Pattern(20000));
  ReceiverFarEnd::Result got;
  Connect([&] { return std::make_unique<ReceiverFarEnd>(got, fake().Now() + 0.5); });
  fake().PressKey(27, 10);
  EXPECT_FALSE(XmodemSend1K("C:\\UP.BIN"));
  EXPECT_TRUE(session.Aborted);
  EXPECT_LT(got.blocks, 19);
}

TEST_F(XmodemLineTest, NoRoomOrNoFileCancelsBeforeTheFirstC) {
  SenderFarEnd::Plan plan;
  ConnectSender(Pattern(100), plan);
  session.ExpectedBlocks = 2000000000;  // more than any disk holds
  EXPECT_FALSE(XmodemReceive1K("C:\\IN.BIN"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "IN.BIN"));
  session.ExpectedBlocks = -1;
  EXPECT_FALSE(XmodemReceive1K("C:\\NODIR\\IN.BIN"));
  EXPECT_EQ(sent.receivedFromUs, std::string("\x18\x18\x18\x18"));
  EXPECT_EQ(Row(14).find("Downloading"), std::string::npos);
}

}  // namespace
}  // namespace quillon::comm

// XMODEM throughput, printed as figures and ratios measured in one run.
//
// Unpaced: a 4 MB file over local sockets, our receiver taking it from `sx -k` against `rx -c`
// taking it from `sx -k`, and our sender into `rx -c` against `sx -k` into `rx -c`. Our side runs
// through the whole serial layer (TCP cable on COM1, the UART model, the receive ring).
//
// Paced: the built-in modem at 2400 and 9600 bits per second on the virtual clock, a 1K
// download and upload against an in-process peer; the efficiency is the share of the line's
// capacity at ten bits a byte.
//
// One receive as a whole process, for timing from outside against lrzsz in paired runs:
//   xmodem_bench ours KB crc|1k    our receiver takes a file of KB kilobytes from sx
//   xmodem_bench lrzsz KB crc|1k   rx -c takes the same file from sx
// "crc" is XMODEM-CRC with 128-byte blocks, "1k" XMODEM-1K. Each prints its wall time.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "comm/lrzsz_peer.h"
#include "comm/xmodem_far_ends.h"
#include "comm/xmodem_fixture.h"
#include "comm/xmodem_link.h"
#include "comm/xmodem_receive.h"
#include "comm/xmodem_send.h"
#include "platform/fake/fake_platform.h"
#include "platform/serial_test_support.h"

namespace {

using namespace quillon;
using Clock = std::chrono::steady_clock;

constexpr size_t kFileSize = 4 << 20;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

struct Timed {
  double total = -1;      // call to return, with the end handshake
  double lastBlock = -1;  // call to the moment the last block was acknowledged
};

// sx into rx -c over a socket pair, both lrzsz; 1K blocks with `large`.
double LrzszAlone(const std::string& directory, bool large) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return -1;
  Clock::time_point start = Clock::now();
  pid_t receiver =
      quillon::testing::StartProgram({"/usr/bin/rx", "-q", "-c", "lrzsz.out"}, pair[0], directory);
  std::vector<std::string> send = {"/usr/bin/sx", "-q", "source.bin"};
  if (large) send.insert(send.begin() + 2, "-k");
  pid_t sender = quillon::testing::StartProgram(send, pair[1], directory);
  close(pair[0]);
  close(pair[1]);
  waitpid(sender, nullptr, 0);
  waitpid(receiver, nullptr, 0);
  return Seconds(start);
}

// Our side through the serial layer against one lrzsz program.
Timed OurSide(bool receive, const std::string& directory, int32_t blocks, bool large = true) {
  platform::testing::SerialFixture<platform::testing::LivePlatform> fixture;
  comm::testing::LrzszPeer peer;
  fixture.platform.env["QUILLON_COM1"] = peer.ComSetting();
  fixture.platform.env["QUILLON_DRIVE_C"] = directory;
  comm::testing::ResetTransferState(38400);
  comm::SerialOpen();
  std::vector<std::string> argv =
      receive ? std::vector<std::string>{"/usr/bin/sx", "-q", "-k", "source.bin"}
              : std::vector<std::string>{"/usr/bin/rx", "-q", "-c", "ours.out"};
  if (receive && !large) argv.erase(argv.begin() + 2);
  Timed timed;
  Clock::time_point start = Clock::now();
  // Sampled at every tick: when the block count reached the file's.
  int tick = fixture.platform.AddTickHandler(
      [&] {
        if (timed.lastBlock < 0 && comm::xmodem.BlockCount >= blocks)
          timed.lastBlock = Seconds(start);
      },
      1);
  if (!peer.Start(argv, directory)) return timed;
  // Our sender starts at the receiver's request, as an upload from the Terminal menu does.
  uint8_t request = 0;
  if (!receive && (!comm::ReadByteTimed(10, request) || request != 'C')) return timed;
  bool done = !receive ? comm::XmodemSend1K("C:\\SOURCE.BIN")
              : large  ? comm::XmodemReceive1K("C:\\OURS.IN")
                       : comm::XmodemReceive128("C:\\OURS.IN");
  timed.total = Seconds(start);
  fixture.platform.RemoveTickHandler(tick);
  peer.Finish();
  if (!done) timed.total = timed.lastBlock = -1;
  return timed;
}

// A 1K transfer paced by the built-in modem on the virtual clock: the share of the line used.
double PacedEfficiency(bool download, uint16_t speed, size_t size) {
  comm::testing::TempDirectory dir;
  platform::testing::SerialFixture<platform::FakePlatform> fixture;
  fixture.platform.SetEnv("QUILLON_DRIVE_C", dir.Path().string());
  comm::testing::ResetTransferState(speed);
  comm::SerialOpen();
  std::string data = comm::testing::Pattern(size);
  comm::testing::WriteHostFile(dir.Path() / "UP.BIN", data);
  int blocks = static_cast<int>(size / 1024);
  double lastBlock = -1;
  // The moment the peer has the last block (upload) or our ACK of it (download).
  auto last = [&](int block) {
    if (block == blocks) lastBlock = fixture.platform.Now();
  };
  comm::testing::SenderFarEnd::Result sent;
  comm::testing::ReceiverFarEnd::Result got;
  platform::SetInProcessDialer(
      [&](const std::string&, double now) -> std::unique_ptr<platform::FarEnd> {
        if (download) {
          comm::testing::SenderFarEnd::Plan plan;
          plan.onAck = last;
          return std::make_unique<comm::testing::SenderFarEnd>(data, plan, sent);
        }
        return std::make_unique<comm::testing::ReceiverFarEnd>(got, now, 0, last);
      });
  comm::testing::DialPeer(fixture.platform);
  double start = fixture.platform.Now();
  bool done = download ? comm::XmodemReceive1K("C:\\IN.BIN") : comm::XmodemSend1K("C:\\UP.BIN");
  platform::SetInProcessDialer(nullptr);
  if (!done || lastBlock < 0) return -1;
  return static_cast<double>(size) / ((lastBlock - start) * speed / 10.0) * 100;
}

// One receive, ours or lrzsz's, as the whole run of this program.
int ReceiveOnce(bool ours, size_t kilobytes, bool large) {
  comm::testing::TempDirectory dir;
  std::string directory = dir.Path().string();
  comm::testing::WriteHostFile(dir.Path() / "source.bin", comm::testing::Pattern(kilobytes * 1024));
  int32_t blocks = static_cast<int32_t>(kilobytes * 1024 / (large ? 1024 : 128));
  double seconds =
      ours ? OurSide(true, directory, blocks, large).total : LrzszAlone(directory, large);
  std::printf("%s receive, %zu KB, %s: %.3f s\n", ours ? "our" : "lrzsz", kilobytes,
              large ? "1K" : "CRC", seconds);
  return seconds < 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4) {
    std::string who = argv[1], blocks = argv[3];
    return ReceiveOnce(who == "ours", std::stoul(argv[2]), blocks == "1k");
  }
  comm::testing::TempDirectory dir;
  std::string directory = dir.Path().string();
  comm::testing::WriteHostFile(dir.Path() / "source.bin", comm::testing::Pattern(kFileSize));
  int32_t blocks = static_cast<int32_t>(kFileSize / 1024);

  std::printf("XMODEM-1K, %zu bytes, unpaced over local sockets\n", kFileSize);
  if (getenv("PACED_ONLY") == nullptr) {
    double alone = LrzszAlone(directory, true);
    Timed receive = OurSide(true, directory, blocks);
    Timed send = OurSide(false, directory, blocks);
    std::printf("  sx -k -> rx -c (lrzsz both ends)   %8.3f s\n", alone);
    std::printf(
        "  sx -k -> our receiver               %8.3f s to the last block, %8.3f s with the end\n",
        receive.lastBlock, receive.total);
    std::printf(
        "  our sender -> rx -c                 %8.3f s to the last block, %8.3f s with the end\n",
        send.lastBlock, send.total);
    std::printf(
        "  ratio lrzsz / ours (receive)        %8.2f to the last block, %8.2f with the end\n",
        alone / receive.lastBlock, alone / receive.total);
    std::printf(
        "  ratio lrzsz / ours (send)           %8.2f to the last block, %8.2f with the end\n",
        alone / send.lastBlock, alone / send.total);
  }

  std::printf(
      "XMODEM-1K paced by the built-in modem (virtual clock), efficiency at 10 bits a byte\n");
  for (uint16_t speed : {2400, 9600}) {
    size_t size = speed == 2400 ? 64 * 1024 : 256 * 1024;
    std::printf("  %5u bit/s  download %6.2f %%   upload %6.2f %%\n", speed,
                PacedEfficiency(true, speed, size), PacedEfficiency(false, speed, size));
  }
  return 0;
}

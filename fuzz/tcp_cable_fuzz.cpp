// Drives the tcp: backend through a loopback socket pair: the peer writes the input (one in four
// repeated to 16 KB) as fast as the socket takes it and then closes, while the session engine
// (local echo on, as on line) takes in as much as the input's first byte allows between two waits.
// Nothing may crash or hang, every byte written is processed exactly once (flow control is never
// echoed into the ring, and a full ring holds the line back instead of dropping bytes), and the
// flow control the peer sees is one XOFF, then one XON, and so on.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "comm/incoming.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "platform/serial_bus.h"
#include "platform/serial_test_support.h"
#include "platform/serial_uart.h"
#include "settings/config_record.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace {

using namespace quillon;

constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
// Poll points in a row without a byte after which the bytes still missing count as lost.
constexpr int kGiveUpWaits = 500;
constexpr size_t kFloodBytes = 16384;

// What the program sent: XOFF and XON in turn, XOFF first, and nothing else.
void CheckFlowControl(const std::string& sent) {
  uint8_t expected = kXoff;
  for (char c : sent) {
    if (static_cast<uint8_t>(c) != expected) std::abort();
    expected = expected == kXoff ? kXon : kXoff;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static platform::testing::Listener listener;
  platform::testing::LivePlatform live;
  platform::SetCurrent(&live);
  platform::ResetSerialHardware();
  live.env["QUILLON_COM1"] = "tcp:127.0.0.1:" + listener.Port();
  ui::InitialiseScreen();
  ui::Initialise();
  settings::Config = settings::ConfigRecord{};
  comm::serial.Settings = comm::SerialSettings{};
  comm::InitialiseSerialPort();
  comm::InitialiseSession();
  comm::DrawFreshOnlineScreen();
  comm::session.SevenBit = data[0] & 1;

  // Raising DTR connects the cable, and the CR sent is echoed once it is up. DTR goes up here
  // without the settling pause the first character would make, which would cost every input a
  // tenth of a second.
  comm::SerialOpen();
  const auto control = static_cast<uint16_t>(comm::serial.PortBase + platform::uart::kModemControl);
  platform::PortOut(control, platform::PortIn(control) | platform::uart::kDtr);
  comm::SendChar('\r');
  if (!listener.Accept()) std::abort();
  platform::Platform& p = platform::Current();
  for (int i = 0; i < 500 && !comm::CarrierDetect(); ++i) p.Wait(p.Now() + 0.01);
  if (!comm::CarrierDetect()) std::abort();
  int peer = listener.Peer();
  fcntl(peer, F_SETFL, O_NONBLOCK);
  std::string sent;
  char cr = 0;
  while (read(peer, &cr, 1) != 1) p.Wait(p.Now() + 0.01);
  while (comm::RxAvailable()) comm::ProcessIncomingChar();

  // How many characters the program takes in between two poll points: from 64 to 8192.
  const int shift = 6 + (data[0] >> 4) % 8;
  const size_t budget = size_t{1} << shift;
  // One input in four (by its last byte) is repeated to fill more than the ring and the
  // read-ahead hold together, so that the ring fills and the line is held back; the others go
  // once, which keeps the target fast.
  std::string flood;
  const bool repeat = data[size - 1] % 4 == 0;
  do {
    if (size > 1) flood.append(data + 1, data + size);
  } while (repeat && size > 1 && flood.size() < kFloodBytes);
  const char* input = flood.data();
  const size_t total = flood.size();
  size_t written = 0;
  size_t processed = 0;
  bool closed = false;
  for (int idle = 0; processed < total;) {
    if (written < total) {
      ssize_t n = send(peer, input + written, total - written, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) written += static_cast<size_t>(n);
    } else if (!closed) {
      shutdown(peer, SHUT_WR);
      closed = true;
    }
    char buffer[64];
    for (ssize_t n; (n = read(peer, buffer, sizeof buffer)) > 0;) sent.append(buffer, n);
    // A poll point: a short wait while the ring is empty, none otherwise.
    p.Wait(p.Now() + (comm::RxAvailable() ? 0 : 0.01));
    size_t before = processed;
    for (size_t i = 0; i < budget && comm::RxAvailable(); ++i, ++processed) {
      comm::ProcessIncomingChar();
    }
    idle = processed == before ? idle + 1 : 0;
    if (idle > kGiveUpWaits) std::abort();  // bytes were lost on the way
  }
  if (comm::RxAvailable()) std::abort();  // more came than was written: an echo
  char buffer[64];
  for (ssize_t n; (n = read(peer, buffer, sizeof buffer)) > 0;) sent.append(buffer, n);
  CheckFlowControl(sent);

  comm::HangUp();
  listener.ClosePeer();
  platform::ResetSerialHardware();
  platform::SetCurrent(nullptr);
  return 0;
}

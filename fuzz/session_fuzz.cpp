// Feeds arbitrary received bytes through the session engine on line: a call up through the
// built-in modem, the local echo on, and a far end that sends the input at once; one input in
// four is repeated to 12 KB and sent faster than the program takes it in, so that the receive
// ring fills, flow control runs and the line is held back. The engine takes the bytes in through
// its character processing, its waits for text and prompts and its line reader. Nothing may crash
// or hang, the state kept from the line stays bounded, every byte the far end sent is taken in the
// end, and the flow control on the line is one XOFF, then one XON, and so on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "comm/incoming.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "platform/fake/fake_platform.h"
#include "platform/modem_far_end.h"
#include "platform/serial_bus.h"
#include "settings/config_record.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace {

using namespace quillon;

constexpr uint16_t kSpeed = 57600;  // 5760 bytes a second of virtual time
constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
constexpr size_t kFloodBytes = 12288;
constexpr int kTimeoutSeconds = 2;

// Sends its bytes all at once from the moment it is told to, and keeps what it receives.
class Flood : public platform::FarEnd {
 public:
  Flood(std::string bytes, std::string& received) : bytes_(std::move(bytes)), received_(received) {}
  Status State() const override { return Status::Connected; }
  void Send(uint8_t byte, double) override { received_ += static_cast<char>(byte); }
  bool Peek(uint8_t& byte, double& due) override {
    if (next_ == bytes_.size()) return false;
    byte = static_cast<uint8_t>(bytes_[next_]);
    due = start_;
    return true;
  }
  void Pop() override { ++next_; }
  void HangUp() override {}
  double NextEventTime() const override {
    return next_ == bytes_.size() ? platform::kForever : start_;
  }
  void Service(double) override {}

  void StartAt(double time) { start_ = time; }
  bool AllTaken() const { return next_ == bytes_.size(); }

 private:
  std::string bytes_;
  std::string& received_;
  size_t next_ = 0;
  double start_ = platform::kForever;
};

// One of the ways the engine takes in what arrived; the first processes at most `budget`
// characters, so that the ring fills between two rounds.
void Exercise(int way, size_t budget) {
  std::string line;
  switch (way) {
    case 0:
      for (size_t i = 0; i < budget && comm::RxAvailable(); ++i) comm::ProcessIncomingChar();
      break;
    case 1:
      comm::WaitFor("OK");
      break;
    case 2:
      comm::WaitForPrompt();
      break;
    default:
      comm::ReadLine(line);
      break;
  }
}

void CheckBounds() {
  if (comm::session.CurrentLine.size() > comm::kMaxLineLength) std::abort();
  if (comm::session.NoticeList.size() > comm::kMaxNotices) std::abort();
  for (const std::string& name : comm::session.NoticeList) {
    if (name.empty() || name.size() > comm::kNoticeNameLength) std::abort();
  }
}

// The flow control the program put on the line: XOFF and XON in turn, XOFF first.
void CheckFlowControl(const std::string& sent) {
  uint8_t expected = kXoff;
  for (char c : sent) {
    uint8_t byte = static_cast<uint8_t>(c);
    if (byte != kXon && byte != kXoff) continue;
    if (byte != expected) std::abort();
    expected = expected == kXoff ? kXon : kXoff;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  platform::FakePlatform fake;
  platform::SetCurrent(&fake);
  platform::ResetSerialHardware();
  ui::InitialiseScreen();
  ui::Initialise();
  settings::Config = settings::ConfigRecord{};
  // A wait that nothing ends lasts its time-out: a short one keeps the target fast, and the
  // engine takes its bytes the same way.
  settings::Config.TimeoutSeconds = kTimeoutSeconds;
  comm::serial.Settings = comm::SerialSettings{1, kSpeed};
  comm::InitialiseSerialPort();
  comm::InitialiseSession();
  comm::DrawFreshOnlineScreen();

  // The first byte chooses the switches of the display and how much the program takes in at
  // a time.
  uint8_t mode = data[0];
  comm::session.SevenBit = mode & 1;
  comm::session.QuoteFix = mode & 2;
  comm::session.BlanksOff = mode & 4;
  comm::session.MaskEcho = mode & 8;
  comm::session.ShowAllLineFeeds = mode & 16;
  settings::Config.PromptChar = (mode & 32) ? '\x05' : '?';
  const size_t budget = size_t{256} << (mode >> 6);

  std::string sent;
  Flood* far = nullptr;
  // One input in four (by its last byte) is repeated to more than the ring holds, so that it
  // fills and flow control runs; the others go once, which keeps the target fast.
  std::string bytes;
  const bool flood = data[size - 1] % 4 == 0;
  do {
    if (size > 1) bytes.append(data + 1, data + size);
  } while (flood && size > 1 && bytes.size() < kFloodBytes);
  platform::SetInProcessDialer([&](const std::string&, double) {
    auto made = std::make_unique<Flood>(bytes, sent);
    far = made.get();
    return made;
  });
  comm::SerialOpen();
  comm::SendLine("ATDT5551212");
  for (int i = 0; i < 100 && !comm::CarrierDetect(); ++i) fake.Advance(0.1);
  fake.Advance(1);
  while (comm::RxAvailable()) comm::ProcessIncomingChar();  // the modem's CONNECT
  if (far == nullptr || !comm::CarrierDetect() || !comm::serial.LocalEcho) std::abort();
  sent.clear();
  far->StartAt(fake.Now());

  // Rounds of a second of the line each, until the far end has sent everything and the
  // program has taken in all of it.
  for (int round = 0, idle = 0; idle < 3; ++round) {
    fake.Advance(1);
    // The fake platform ends a wait that nothing would end (the line reader without a CR or a
    // prompt) and waits that pile up time without anything arriving.
    try {
      Exercise((round + mode) % 4, budget);
    } catch (const platform::ScriptExhausted&) {
    }
    CheckBounds();
    bool empty = far->AllTaken() && !comm::RxAvailable();
    idle = empty ? idle + 1 : 0;
  }
  CheckBounds();
  if (comm::serial.RxHeld) std::abort();
  CheckFlowControl(sent);

  platform::ResetSerialHardware();
  platform::SetInProcessDialer(nullptr);
  platform::SetCurrent(nullptr);
  return 0;
}

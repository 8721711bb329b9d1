// Feeds arbitrary bytes to the XMODEM receiver as the service's side of a download, over the
// built-in modem on the virtual clock. The first byte picks the block size; the rest is cut at
// each "\0\xFF\0" into pieces, one sent after each byte the receiver sends. Whatever comes, the
// receiver must end, and the file must hold whole blocks only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

#include "comm/serial_port.h"
#include "comm/xmodem_fixture.h"
#include "comm/xmodem_receive.h"
#include "platform/fake/fake_platform.h"
#include "platform/modem_far_end.h"
#include "platform/serial_bus.h"
#include "support/temp_drive.h"

namespace {

using namespace quillon;

class FuzzSender : public platform::FarEnd {
 public:
  explicit FuzzSender(std::deque<std::string> pieces) : pieces_(std::move(pieces)) {}
  Status State() const override { return Status::Connected; }
  void Send(uint8_t, double time) override {
    if (pieces_.empty()) return;
    for (char c : pieces_.front()) out_.emplace_back(static_cast<uint8_t>(c), time + 0.01);
    pieces_.pop_front();
  }
  bool Peek(uint8_t& byte, double& due) override {
    if (out_.empty()) return false;
    byte = out_.front().first;
    due = out_.front().second;
    return true;
  }
  void Pop() override { out_.pop_front(); }
  void HangUp() override {}
  double NextEventTime() const override {
    return out_.empty() ? platform::kForever : out_.front().second;
  }
  void Service(double) override {}

 private:
  std::deque<std::string> pieces_;
  std::deque<std::pair<uint8_t, double>> out_;
};

std::deque<std::string> Pieces(std::string_view bytes) {
  std::deque<std::string> pieces;
  const std::string_view cut("\0\xFF\0", 3);
  for (;;) {
    size_t at = bytes.find(cut);
    pieces.emplace_back(bytes.substr(0, at));
    if (at == std::string_view::npos) break;
    bytes.remove_prefix(at + cut.size());
  }
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const testing::TempDirectory dir("xmodem_fuzz");

  platform::FakePlatform fake;
  platform::SetCurrent(&fake);
  platform::ResetSerialHardware();
  fake.SetEnv("QUILLON_DRIVE_C", dir.Root());
  comm::testing::ResetTransferState(9600);
  comm::SerialOpen();

  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::deque<std::string> pieces = Pieces(bytes);
  platform::SetInProcessDialer([&pieces](const std::string&, double) {
    return std::make_unique<FuzzSender>(std::move(pieces));
  });
  comm::testing::DialPeer(fake);

  bool large = (data[0] & 1) != 0;
  if (large) {
    comm::XmodemReceive1K("C:\\IN.BIN");
  } else {
    comm::XmodemReceive128("C:\\IN.BIN");
  }
  std::error_code error;
  uintmax_t length = std::filesystem::file_size(dir.Path() / "IN.BIN", error);
  if (!error && length % 128 != 0) std::abort();

  platform::ResetSerialHardware();
  platform::SetInProcessDialer(nullptr);
  platform::SetCurrent(nullptr);
  return 0;
}

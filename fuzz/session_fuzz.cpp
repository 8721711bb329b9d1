// Feeds arbitrary received bytes through the session engine: the character processing, the
// waits for text and prompts and the line reader. Nothing may crash, and the state kept from
// the line must stay bounded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "comm/incoming.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "platform/fake/fake_platform.h"
#include "settings/config_record.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace {

using namespace quillon;

// Bytes put into the ring at once: less than the ring holds, so nothing is overwritten.
constexpr size_t kChunk = 4096;

platform::FakePlatform& Platform() {
  static platform::FakePlatform* fake = [] {
    auto* p = new platform::FakePlatform();
    platform::SetCurrent(p);
    ui::InitialiseScreen();
    ui::Initialise();
    comm::InitialiseSerialPort();
    return p;
  }();
  return *fake;
}

void Inject(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) comm::RxInject(data[i]);
}

// One of the ways the engine takes in what arrived.
void Exercise(int way) {
  std::string line;
  switch (way) {
    case 0:
      while (comm::RxAvailable()) comm::ProcessIncomingChar();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Platform();
  comm::InitialiseSession();
  comm::serial.RxHead = comm::serial.RxTail = 0;
  comm::DrawFreshOnlineScreen();
  if (size == 0) return 0;
  // The first byte chooses the switches of the display.
  uint8_t mode = data[0];
  comm::session.SevenBit = mode & 1;
  comm::session.QuoteFix = mode & 2;
  comm::session.BlanksOff = mode & 4;
  comm::session.MaskEcho = mode & 8;
  comm::session.ShowAllLineFeeds = mode & 16;
  settings::Config.PromptChar = (mode & 32) ? '\x05' : '?';
  ++data;
  --size;
  for (size_t at = 0; at < size; at += kChunk) {
    size_t n = std::min(kChunk, size - at);
    Inject(data + at, n);
    // The fake platform ends a wait that nothing would end (the line reader without a CR or a
    // prompt) and waits that pile up time without anything arriving.
    try {
      Exercise((at / kChunk + mode) % 4);
    } catch (const platform::ScriptExhausted&) {
    }
    while (comm::RxAvailable()) comm::ProcessIncomingChar();
    CheckBounds();
  }
  return 0;
}

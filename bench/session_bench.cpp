// Bytes per second through the session engine's character processing, with the on-line window
// shown and an ASCII capture on: the figure must stay far above any line speed.
#include <benchmark/benchmark.h>

#include <string>

#include "comm/incoming.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_drive.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace {

using namespace quillon;

// A page of service output: message lines of varied length, blank lines, a prompt.
std::string ServiceText() {
  std::string text;
  for (int i = 0; i < 40; ++i) {
    text += "#" + std::to_string(1000 + i) + " Re: Small telescopes for a city balcony, part " +
            std::to_string(i) + "\r\n";
    text += "I tried the 90 mm refractor on my balcony last night and the view was fine.\r\n";
    if (i % 5 == 0) text += "\r\n";
  }
  text += "P 310?";
  return text;
}

void ProcessIncomingCharWithCapture(benchmark::State& state) {
  platform::FakePlatform fake;
  quillon::testing::TempDrive drive(fake, "quillon-session-bench");
  platform::SetCurrent(&fake);
  ui::InitialiseScreen();
  ui::Initialise();
  comm::InitialiseSerialPort();
  comm::InitialiseSession();
  comm::DrawFreshOnlineScreen();
  comm::BeginOnlineScreen();
  comm::captures.CaptureFile.Create("CAPTURE.TXT");
  comm::session.CaptureOn = true;

  const std::string text = ServiceText();
  for (auto _ : state) {
    for (char c : text) comm::RxInject(static_cast<uint8_t>(c));
    while (comm::RxAvailable()) comm::ProcessIncomingChar();
    // Keep the capture file from growing across the whole run.
    comm::captures.CaptureFile.Seek(0);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));

  comm::captures.CaptureFile.Close();
  comm::session.CaptureOn = false;
  platform::SetCurrent(nullptr);
}
BENCHMARK(ProcessIncomingCharWithCapture);

}  // namespace

BENCHMARK_MAIN();

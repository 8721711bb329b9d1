// Bytes per second of board listings through the capture engine: the session engine's
// character processing with the on-line window shown, the line reading, and the message base
// with its line index written to disk. The listing reaches the receive ring in blocks as fast
// as the engine takes it, like a line with no speed limit. Goal: at least 20 MB/s.
#include <benchmark/benchmark.h>

#include <string>

#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "mail/capture_engine.h"
#include "mail/mail_state.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace {

using namespace quillon;

constexpr size_t kListingSize = 8 << 20;
// Put into the ring at once: well below the point where the engine sends XOFF.
constexpr size_t kBlock = 4096;

// About 8 MB of messages in two categories, ending at the board's prompt.
std::string Listing() {
  std::string text = "BRO NOR\r\nCategory 2 Telescopes and Equipment\r\n";
  for (int n = 1; text.size() < kListingSize; ++n) {
    text += " ************\r\nTopic " + std::to_string(n % 400 + 1) +
            "    Collimating a Newtonian on a cold night\r\nSub: Collimating a Newtonian\r\n"
            "Message " +
            std::to_string(n) + "   911203 08:02\r\nKPL20417 [Ada Whitcombe]\r\n\r\n";
    for (int i = 0; i < 8; ++i) {
      text +=
          "The secondary mirror sat a little off the axis, so I turned the three screws "
          "in turn.\r\n";
    }
  }
  return text + "1 ?";
}

// Hands the listing to the receive ring a block at a time whenever the engine waits.
class Feed : public platform::EventSource {
 public:
  explicit Feed(const std::string& text) : text_(text) {}
  void Restart() { at_ = 0; }
  double NextEventTime() const override {
    return at_ < text_.size() ? platform::Current().Now() : platform::kForever;
  }
  void Service(double) override {
    if (comm::RxAvailable()) return;
    size_t end = std::min(text_.size(), at_ + kBlock);
    for (; at_ < end; ++at_) comm::RxInject(static_cast<uint8_t>(text_[at_]));
  }

 private:
  const std::string& text_;
  size_t at_ = 0;
};

void CaptureBoardListing(benchmark::State& state) {
  platform::FakePlatform fake;
  quillon::testing::TempDrive drive(fake, "quillon-capture-bench");
  platform::SetCurrent(&fake);
  ui::InitialiseScreen();
  ui::Initialise();
  settings::Config = settings::ConfigRecord{};
  settings::SetGuildHouseDefaults(settings::GuildHouses);
  settings::GuildHouses.GuildHouseCount = 1;
  settings::GuildHouses.Entry(1).WorkFileBase = "BENCH";
  settings::state.CurrentGuildHouse = 1;
  comm::InitialiseSerialPort();
  comm::InitialiseSession();
  mail::InitialiseMail();
  comm::DrawFreshOnlineScreen();
  comm::BeginOnlineScreen();

  const std::string text = Listing();
  Feed feed(text);
  fake.AddSource(&feed);
  for (auto _ : state) {
    state.PauseTiming();
    platform::dos::DeleteFile("BENCH.MSG");
    platform::dos::DeleteFile("BENCH.KEY");
    feed.Restart();
    state.ResumeTiming();
    mail::CaptureMessages("BENCH", ".MSG", ".KEY", mail::kTopicHeaderWord, mail::kBoardSeparator,
                          mail::kBoardSeparatorAfterReply, "1 ?");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  fake.RemoveSource(&feed);
  platform::SetCurrent(nullptr);
}
BENCHMARK(CaptureBoardListing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

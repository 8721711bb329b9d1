// The off-line reader on large bulletin-board bases of 2,000-byte messages: 100,000 messages
// (200 MB) and, to show how the time follows the base's size, 10,000 (20 MB). Each base is
// generated once in a temporary directory and removed at the end. The keys go through the
// reader's loop on the fake platform, drawing included:
//   OpenAndShowLast  opening the base (the read mark, one pass over the index) and End;
//   OpenOnly         opening and showing the first message, Esc at once;
//   Step1000         opening, then Right 1,000 times: per message, (Step1000 - OpenOnly) / 1000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "mail/mail_state.h"
#include "mail/message_base.h"
#include "mail/offline_reader.h"
#include "platform/fake/fake_platform.h"
#include "platform/keys.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace {

using namespace quillon;

constexpr int kLinesPerMessage = 31;  // a header and 30 lines of 66 characters

// A board base of `messages` messages in PCPROG.MSG and PCPROG.KEY, written once.
class LargeBase {
 public:
  explicit LargeBase(int messages) {
    std::FILE* text = std::fopen((directory_.Path() / "PCPROG.MSG").c_str(), "wb");
    std::FILE* index = std::fopen((directory_.Path() / "PCPROG.KEY").c_str(), "wb");
    std::string lines, entries;
    int64_t offset = 0;
    auto store = [&](const std::string& line, bool header) {
      entries += mail::EncodeIndexEntry(static_cast<int32_t>(header ? -offset : offset));
      lines += line + "\r\n";
      offset += static_cast<int64_t>(line.size()) + 2;
    };
    auto flush = [&] {
      std::fwrite(lines.data(), 1, lines.size(), text);
      std::fwrite(entries.data(), 1, entries.size(), index);
      lines.clear();
      entries.clear();
    };
    store("1 ?BRO NOR", false);
    for (int m = 1; m <= messages; ++m) {
      store(m % 10 == 1 ? " ************" : " ------------", false);
      char header[80];
      std::snprintf(header, sizeof header, "Category %d,  Topic %d    Subject of topic %d",
                    m / 1000 % 30 + 1, m / 10, m / 10);
      store(header, true);
      for (int k = 2; k < kLinesPerMessage; ++k) {
        char line[80];
        std::snprintf(line, sizeof line, "Line %02d of message %06d, ", k, m);
        std::string text = line;
        text.resize(66, 'x');
        store(text, false);
      }
      if (lines.size() >= (1 << 20)) flush();
    }
    entries += mail::EncodeIndexEntry(static_cast<int32_t>(offset));
    flush();
    std::fclose(text);
    std::fclose(index);
    megabytes_ = static_cast<double>(offset) / (1 << 20);
  }
  std::string Directory() const { return directory_.Root(); }
  double Megabytes() const { return megabytes_; }

 private:
  quillon::testing::TempDirectory directory_{"quillon-offline-reader-bench"};
  double megabytes_ = 0;
};

const LargeBase& Base(int messages) {
  static std::map<int, std::unique_ptr<LargeBase>> bases;
  auto& base = bases[messages];
  if (!base) base = std::make_unique<LargeBase>(messages);
  return *base;
}

// Runs the reader on the base once per iteration with the keys that script adds.
template <typename Script>
void RunReader(benchmark::State& state, Script script) {
  const LargeBase& base = Base(static_cast<int>(state.range(0)));
  platform::FakePlatform fake;
  platform::SetCurrent(&fake);
  fake.SetEnv("QUILLON_DRIVE_C", base.Directory());
  ui::InitialiseScreen();
  ui::Initialise();
  settings::SetGuildHouseDefaults(settings::GuildHouses);
  settings::GuildHouses.GuildHouseCount = 1;
  settings::GuildHouses.Entry(1).WorkFileBase = "PCPROG";
  settings::state.CurrentGuildHouse = 1;
  mail::InitialiseMail();
  for (auto _ : state) {
    script(fake);
    fake.PressKey(platform::MakeKeyWord(platform::scan::kEsc, 27));
    mail::ReadMessagesOffline(false);
  }
  state.counters["base_MB"] = base.Megabytes();
  mail::InitialiseMail();
  platform::SetCurrent(nullptr);
}

void BM_OpenAndShowLast(benchmark::State& state) {
  RunReader(state, [](platform::FakePlatform& fake) { fake.PressScan(platform::scan::kEnd); });
}

void BM_OpenOnly(benchmark::State& state) {
  RunReader(state, [](platform::FakePlatform&) {});
}

void BM_Step1000(benchmark::State& state) {
  RunReader(state, [](platform::FakePlatform& fake) {
    for (int i = 0; i < 1000; ++i) fake.PressScan(platform::scan::kRight);
  });
}

BENCHMARK(BM_OpenAndShowLast)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

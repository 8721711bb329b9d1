// The file reader on a 100 MB file: the time from opening it to its last line shown (End), and
// the time of a search that reads the whole file without finding anything. The keys go through
// the reader's loop on the fake platform, drawing included; the file lies in a temporary
// directory and is removed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/fake/fake_platform.h"
#include "platform/keys.h"
#include "support/temp_drive.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "util/file_reader.h"

namespace {

using namespace quillon;

constexpr long long kFileSize = 100LL << 20;

// A 100 MB text of numbered 64-byte lines, written once.
class LargeFile {
 public:
  LargeFile() {
    std::FILE* file = std::fopen((directory_.Path() / "LARGE.TXT").c_str(), "wb");
    std::string block;
    for (long long n = 1, written = 0; written < kFileSize; ++n) {
      char line[80];
      std::snprintf(line, sizeof line, "Line %08lld of a large capture, padded out with text.\r\n",
                    n);
      block += line;
      if (block.size() >= (1 << 20)) {
        std::fwrite(block.data(), 1, block.size(), file);
        written += static_cast<long long>(block.size());
        block.clear();
      }
    }
    std::fclose(file);
  }
  std::string Directory() const { return directory_.Root(); }

 private:
  quillon::testing::TempDirectory directory_{"quillon-reader-bench"};
};

const LargeFile& TheFile() {
  static const LargeFile file;
  return file;
}

// Runs the reader on the large file once per iteration with the keys that script adds.
template <typename Script>
void RunReader(benchmark::State& state, Script script) {
  platform::FakePlatform fake;
  platform::SetCurrent(&fake);
  fake.SetEnv("QUILLON_DRIVE_C", TheFile().Directory());
  ui::InitialiseScreen();
  ui::Initialise();
  util::InitialiseFileReader();
  for (auto _ : state) {
    script(fake);
    fake.PressKey(platform::MakeKeyWord(platform::scan::kEsc, 27));
    util::FileReader("LARGE.TXT", "");
  }
  state.counters["MB_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kFileSize) / (1 << 20), benchmark::Counter::kIsRate);
  platform::SetCurrent(nullptr);
}

void BM_OpenAndReachLastLine(benchmark::State& state) {
  RunReader(state, [](platform::FakePlatform& fake) { fake.PressScan(platform::scan::kEnd); });
}

void BM_SearchWholeFileNotFound(benchmark::State& state) {
  RunReader(state, [](platform::FakePlatform& fake) {
    fake.TypeText("sno such text\r ");  // S, the string, Enter, a key for the message
  });
}

BENCHMARK(BM_OpenAndReachLastLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWholeFileNotFound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

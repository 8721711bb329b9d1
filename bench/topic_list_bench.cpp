// The whole-list refresh's rebuild of a topic list file from a captured topic index of 100,000
// topics in 30 categories: reading the index, building the records in order, writing the file
// through its temporary file. Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "board/topic_refresh.h"
#include "mail/topic_list.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"

namespace {

using namespace quillon;

constexpr int kTopics = 100000;
constexpr int kCategories = 30;

std::string TopicIndex() {
  std::string text;
  int perCategory = kTopics / kCategories + 1;
  for (int k = 1, written = 0; k <= kCategories; ++k) {
    text += "Category " + std::to_string(k) + " Category number " + std::to_string(k) + "\r\n";
    for (int t = 1; t <= perCategory && written < kTopics; ++t, ++written) {
      std::string name = "Topic " + std::to_string(t) + " of category " + std::to_string(k);
      name.resize(46, ' ');
      text += std::to_string(t) + " " + name + (t % 7 == 0 ? "C" : " ") + "\r\n";
    }
  }
  return text;
}

void RebuildTopicListFromIndex(benchmark::State& state) {
  platform::FakePlatform fake;
  quillon::testing::TempDrive drive(fake, "quillon-topics-bench");
  platform::SetCurrent(&fake);
  settings::SetGuildHouseDefaults(settings::GuildHouses);
  settings::GuildHouses.GuildHouseCount = 1;
  settings::GuildHouses.Entry(1).WorkFileBase = "BENCH";
  settings::state.CurrentGuildHouse = 1;
  mail::InitialiseTopicList();
  platform::dos::WriteWholeFile("INDEX.TXT", TopicIndex());
  for (auto _ : state) {
    if (board::RebuildTopicListFromIndex("INDEX.TXT") != platform::dos::kOk) {
      state.SkipWithError("the rebuild failed");
      break;
    }
  }
  state.counters["topics"] = kTopics;
  platform::SetCurrent(nullptr);
}
BENCHMARK(RebuildTopicListFromIndex)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

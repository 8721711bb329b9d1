// The search over captured messages at scale: message bases of about 1 GB in all (eleven
// GuildHouses, generated), indexed from nothing, then searched; the search time is
// set beside grep over the same .MSG files (ripgrep too where it is installed), and the export
// of everything into an mbox is timed. Goals: the index built at 50 MB/s or more, a search
// answered in under 50 ms and at least 20 times faster than grep, the export at 50 MB/s or more.
//
//   search_bench [MEGABYTES]     (default 1024; the files go to a temporary directory)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "mail/message_base.h"
#include "platform/fake/fake_platform.h"
#include "platform/host_files.h"
#include "search/message_export.h"
#include "search/search_index.h"
#include "settings/guildhouse_table.h"
#include "support/temp_drive.h"

namespace {

using namespace quillon;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The processor time this process has used, in seconds: on a shared machine the wall time says
// more about the other load than about the work.
double ProcessorSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Words of the messages: common ones often, the rest rarely (a word's chance falls with its
// rank), so that a search finds a few hundred to a few thousand messages, as a real one does.
class Words {
 public:
  Words() {
    const char* common[] = {"the",   "a",   "of",        "to",   "and",    "in",
                            "is",    "it",  "that",      "with", "mirror", "lens",
                            "night", "sky", "telescope", "star", "focus"};
    for (const char* word : common) words_.push_back(word);
    for (int i = 0; i < 20000; ++i) words_.push_back(Made(i));
  }
  const std::string& Next() {
    seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
    uint64_t r = seed_ >> 33;
    // About half the words are common; the others spread over the rare ones.
    size_t k = (r & 1) ? (r >> 1) % 17 : 17 + ((r >> 1) % 20000) * ((r >> 20) % 20000) / 20000;
    return words_[k];
  }
  static std::string Made(int i) {
    static const char* syllables[] = {"ka", "ro",  "mi",  "tel", "zu",  "ven", "dor", "ix",
                                      "pa", "lum", "sor", "qui", "bex", "na",  "tho", "gri"};
    std::string word;
    for (int n = i + 16; n > 0; n /= 16) word += syllables[n % 16];
    return word;
  }

 private:
  std::vector<std::string> words_;
  uint64_t seed_ = 42;
};

// A board listing of about `bytes` as the capture engine stores it: the message file and the
// line index.
void WriteBase(const std::string& stem, int64_t bytes, Words& words) {
  std::ofstream message(stem + ".MSG", std::ios::binary);
  std::ofstream index(stem + ".KEY", std::ios::binary);
  int32_t offset = 0;
  auto line = [&](const std::string& text, bool header) {
    index << mail::EncodeIndexEntry(header ? -offset : offset);
    message << text << "\r\n";
    offset += static_cast<int32_t>(text.size()) + 2;
  };
  line("1 ?BRO NOR", false);
  for (int n = 1; offset < bytes; ++n) {
    const int topic = n / 20 + 1;
    line(" ************", false);
    line("Category 2,  Topic " + std::to_string(topic) + "  Message " + std::to_string(n % 20 + 1) +
             " of 20  9112" + std::to_string(10 + n % 18) + " 08:02",
         true);
    line("KPL" + std::to_string(20000 + n % 500) + " [Member " + std::to_string(n % 500) + "]",
         false);
    line("Sub: " + words.Next() + " " + words.Next() + " " + words.Next(), false);
    line("", false);
    for (int l = 0; l < 12; ++l) {
      std::string text;
      while (text.size() < 70) text += words.Next() + " ";
      line(text, false);
    }
    line("", false);
  }
  index << mail::EncodeIndexEntry(offset);
}

// The command's output goes through a pipe: grep writing to /dev/null stops at the first match.
double TimeCommand(const std::string& command) {
  Clock::time_point start = Clock::now();
  if (std::system((command + " 2>&1 | cat >/dev/null").c_str()) == -1) return -1;
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t megabytes = argc > 1 ? std::atoll(argv[1]) : 1024;
  platform::FakePlatform fake;
  platform::SetCurrent(&fake);
  quillon::testing::TempDrive drive(fake, "quillon-search-bench");
  settings::SetGuildHouseDefaults(settings::GuildHouses);
  settings::GuildHouses.GuildHouseCount = 11;
  Words words;
  const int64_t each = megabytes * 1024 * 1024 / 11;
  std::printf("Generating %lld MB of message bases in %s ...\n", static_cast<long long>(megabytes),
              drive.Root().c_str());
  for (int entry = 1; entry <= 11; ++entry) {
    settings::GuildHouseEntry& house = settings::GuildHouses.Entry(entry);
    house.WorkFileBase = "HOUSE" + std::to_string(entry);
    house.Page = std::to_string(600 + entry);
    house.Name = "GuildHouse " + std::to_string(entry);
    WriteBase(drive.Root() + "/" + house.WorkFileBase, each, words);
  }
  const std::vector<search::Source> sources = search::AllSources();
  int64_t total = 0;
  for (const search::Source& source : sources) {
    platform::host::FileStamp stamp;
    platform::host::StampOf(drive.Root() + "/" + source.Name, stamp);
    total += stamp.Size;
  }
  const double mb = static_cast<double>(total) / (1024 * 1024);

  search::SearchIndex index;
  Clock::time_point start = Clock::now();
  double processor = ProcessorSeconds();
  if (!index.Update(sources)) {
    std::printf("index failed: %s\n", index.Problem().c_str());
    return 1;
  }
  const double build = Seconds(start);
  const double buildProcessor = ProcessorSeconds() - processor;
  platform::host::FileStamp indexStamp;
  platform::host::StampOf(drive.Root() + "/" + search::kIndexFile, indexStamp);
  std::printf(
      "index: %.0f MB, %lld messages in %.1f s: %.1f MB/s (goal 50); processor time "
      "%.1f s: %.1f MB/s; index file %.0f MB\n",
      mb, static_cast<long long>(index.MessageCount()), build, mb / build, buildProcessor,
      mb / buildProcessor, static_cast<double>(indexStamp.Size) / (1024 * 1024));
  std::fflush(stdout);

  const std::string grep = "cd '" + drive.Root() + "' && grep -ciw ";
  const bool ripgrep = std::system("command -v rg >/dev/null 2>&1") == 0;
  for (const std::string& word : {words.Made(30), words.Made(900), words.Made(15000)}) {
    search::SearchQuery query;
    std::string error;
    search::ParseQuery(word, query, error);
    // As the search screen asks (its first 5000 messages) and as quil --search (all of them),
    // each with the check of every file's stamp first.
    std::vector<search::Hit> hits;
    std::vector<double> times, allTimes;
    for (int run = 0; run < 5; ++run) {
      start = Clock::now();
      index.Search(query, sources, hits, 5000);
      times.push_back(Seconds(start) * 1000);
      start = Clock::now();
      index.Search(query, sources, hits, SIZE_MAX);
      allTimes.push_back(Seconds(start) * 1000);
    }
    std::sort(times.begin(), times.end());
    std::sort(allTimes.begin(), allTimes.end());
    const double grepSeconds = TimeCommand(grep + word + " *.MSG");
    std::printf(
        "search \"%s\": %zu messages, median %.2f ms for the first 5000 (goal < 50), %.2f ms "
        "for all; grep -ciw %.0f ms (%.0f times the search, goal 20)",
        word.c_str(), hits.size(), times[2], allTimes[2], grepSeconds * 1000,
        grepSeconds * 1000 / times[2]);
    if (ripgrep) {
      const double rg = TimeCommand("cd '" + drive.Root() + "' && rg -ciw -g '*.MSG' " + word);
      std::printf("; rg -ciw %.0f ms (%.0f times)", rg * 1000, rg * 1000 / times[2]);
    }
    std::printf("\n");
    std::fflush(stdout);
  }

  search::ExportCounts counts;
  std::string problem;
  start = Clock::now();
  processor = ProcessorSeconds();
  if (!search::ExportSources(sources, search::MailFormat::Mbox, drive.Root() + "/ALL.MBX", counts,
                             problem)) {
    std::printf("export failed: %s\n", problem.c_str());
    return 1;
  }
  const double exportSeconds = Seconds(start);
  const double exportProcessor = ProcessorSeconds() - processor;
  std::printf(
      "export to mbox: %lld messages in %.1f s: %.1f MB/s (goal 50); processor time "
      "%.1f s: %.1f MB/s\n",
      static_cast<long long>(counts.Added), exportSeconds, mb / exportSeconds, exportProcessor,
      mb / exportProcessor);
  platform::SetCurrent(nullptr);
  return 0;
}

// The file marking screen on a library of 50,000 files (the list of the whole index, its newest
// 32,767 files): opening and drawing the screen and leaving it (goal: under 100 ms), and the
// same with one search through the whole list for a keyword only the oldest file holds (the
// search alone, the difference of the two: goal under 50 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "library/file_database.h"
#include "library/file_mark_list.h"
#include "library/library_index.h"
#include "library/library_state.h"
#include "library/mark_files.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/text_utils.h"

namespace {

using namespace quillon;

constexpr int kFiles = 50000;
constexpr uint8_t kEsc = 27, kCtrlS = 19;

// A table of kFiles files numbered 1.. with its index in order of file number.
void WriteLibrary() {
  library::DatabaseHeader header;
  header.RecordCount = kFiles;
  std::string table = library::EncodeDatabaseHeader(header);
  std::vector<uint16_t> index;
  for (int n = 1; n <= kFiles; ++n) {
    library::FileRecord r;
    r.deleted = library::kActiveRecord;
    r.NUMBER = ui::PadLeft(std::to_string(n % 32766 + 1), library::kNumberWidth);
    r.NAME = ui::PadRight("FILE" + std::to_string(n) + ".ZIP", library::kNameWidth);
    r.TYPE = "B";
    r.UPLOADER = ui::PadRight("KPL20417", library::kUploaderWidth);
    r.ULDATE = "910301";
    r.SIZE = ui::PadLeft(std::to_string(n * 10), library::kSizeWidth);
    r.DOWNLOADS = "  17";
    r.LIBRARY = " 3";
    r.DESC = n == kFiles - library::kMaxLibraryIndexEntries + 1 ? "The needle" : "Hay";
    table += library::EncodeFileRecord(r);
    index.push_back(static_cast<uint16_t>(n));
  }
  library::TrimLibraryIndex(index);
  platform::dos::WriteWholeFile("BENCH.DBF", table);
  platform::dos::WriteWholeFile("BENCH.IDX", library::EncodeLibraryIndex(index));
}

class Library {
 public:
  Library() {
    platform::SetCurrent(&fake);
    ui::InitialiseScreen();
    ui::Initialise();
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    settings::GuildHouses.GuildHouseCount = 1;
    settings::GuildHouses.Entry(1).WorkFileBase = "BENCH";
    settings::state.CurrentGuildHouse = 1;
    library::InitialiseLibrary();
    WriteLibrary();
    library::ConfirmFileMarkOrigin('J');
    library::FreeLibraryIndex();
  }
  ~Library() {
    library::InitialiseLibrary();
    platform::SetCurrent(nullptr);
  }
  platform::FakePlatform fake;
  quillon::testing::TempDrive drive{fake, "quillon-marks-bench"};
};

void OpenMarkingScreen(benchmark::State& state) {
  Library library;
  for (auto _ : state) {
    library::FreeLibraryIndex();  // every opening loads the index afresh
    library.fake.PressKey(kEsc);
    library::MarkFiles();
  }
  state.counters["files"] = kFiles;
}
BENCHMARK(OpenMarkingScreen)->Unit(benchmark::kMillisecond);

void OpenAndSearchMarkingScreen(benchmark::State& state) {
  Library library;
  for (auto _ : state) {
    library::FreeLibraryIndex();
    library.fake.TypeText("Sneedle");
    library.fake.PressKey(kCtrlS);
    library.fake.PressKey(kEsc);
    library::MarkFiles();
  }
  state.counters["files"] = kFiles;
}
BENCHMARK(OpenAndSearchMarkingScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

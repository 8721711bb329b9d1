// "Check library for new files" over a service listing of 10,000 new files: the whole call
// (dial, log-on, the listing read newest first, the records appended to the table and its
// index, the fresh mark list, the log-off) against the in-process service on virtual time, the
// line paced at 2400 bps. Prints the real and CPU time of a check, the virtual on-line time it
// took and the files appended.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "comm/call_meter.h"
#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "core/database.h"
#include "core/library_store.h"
#include "core/service.h"
#include "library/library_check.h"
#include "library/library_state.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "platform/serial_bus.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/orviad_far_end.h"
#include "support/pc_programmers.h"
#include "support/temp_drive.h"
#include "ui/dates.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace {

using namespace quillon;

constexpr int kNewFiles = 10000;
constexpr const char* kPage = "615";  // PC Programmers
constexpr const char* kToday = "911213";
constexpr double kLineBytesPerSecond = 240;  // 2400 bps

// The session on the fake platform with the service answering the default number; the
// service's PC Programmers library holds kNewFiles files uploaded today on top of its history.
class CheckCall {
 public:
  CheckCall() {
    platform::SetCurrent(&fake);
    platform::ResetSerialHardware();
    ui::InitialiseScreen();
    ui::Initialise();
    settings::Config = settings::ConfigRecord{};
    comm::InitialiseSerialPort();
    comm::InitialiseSession();
    comm::InitialiseCallMeter();
    comm::DrawFreshOnlineScreen();

    service = std::make_unique<orviad::Service>(
        drive.Root() + "/orvia.db", QUILLON_SOURCE_DIR "/service/seed/orvia_world.seed");
    ok = service->Ok() && AddFiles();

    settings::state = settings::State{};
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    testing::UsePcProgrammers();
    library::InitialiseLibrary();

    orviad::CallOptions options;
    options.today = kToday;
    options.bytesPerSecond = kLineBytesPerSecond;
    options.idleTimeout = platform::kForever;  // the listing outlasts the service's idle limit
    testing::AnswerWithOrviad(settings::kDefaultPhoneNumber, *service, options, line);
    comm::OpenLine();
    comm::InstallClock();
    comm::BeginOnlineScreen();
  }
  ~CheckCall() {
    library::InitialiseLibrary();
    comm::InitialiseSession();
    comm::RemoveClock();
    platform::ResetSerialHardware();
    platform::SetInProcessDialer(nullptr);
    platform::SetCurrent(nullptr);
  }

  // A check from empty work files; the files it appended.
  int Check() {
    for (const char* name : {"PCPROG.DBF", "PCPROG.IDX", "PCPROG.FMK"}) {
      platform::dos::DeleteFile(name);
    }
    int32_t today = 0;
    ui::DateTextToDay(kToday, today);
    settings::GuildHouses.Entry(1).LastFileDate = today;
    library::InitialiseLibrary();
    library::LibraryCheckCommand();
    std::string table;
    platform::dos::ReadWholeFile("PCPROG.DBF", table);
    return table.size() < 8 ? 0
                            : static_cast<uint8_t>(table[4]) | static_cast<uint8_t>(table[5]) << 8 |
                                  static_cast<uint8_t>(table[6]) << 16;
  }

  platform::FakePlatform fake;
  testing::TempDrive drive{fake, "quillon-check-bench"};
  std::unique_ptr<orviad::Service> service;
  std::shared_ptr<testing::OrviadLine> line = std::make_shared<testing::OrviadLine>();
  bool ok = false;

 private:
  bool AddFiles() {
    orviad::Changes changes(service->db());
    std::int64_t number = orviad::NextFileNumber(service->db(), kPage);
    for (int n = 0; n < kNewFiles; ++n, ++number) {
      orviad::ListedFile file;
      file.number = number;
      file.library = 1 + n % 3;
      file.name = "NEW" + std::to_string(n) + ".ZIP";
      file.uploader = "KPL20417";
      file.uploaded = kToday;
      file.size = 1000 + n;
      file.description = "A new file of the day, number " + std::to_string(n);
      if (!orviad::StoreListedFile(service->db(), kPage, file)) return false;
    }
    return changes.Commit();
  }
};

void CheckLibraryForNewFiles(benchmark::State& state) {
  CheckCall call;
  if (!call.ok) {
    state.SkipWithError("the service could not be set up");
    return;
  }
  double online = 0;
  int appended = 0;
  for (auto _ : state) {
    double start = call.fake.Now();
    appended = call.Check();
    online += call.fake.Now() - start;
  }
  state.counters["virtual_s"] = online / static_cast<double>(state.iterations());
  state.counters["files_appended"] = appended;
}
// The service is built once: a fixed number of checks.
BENCHMARK(CheckLibraryForNewFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

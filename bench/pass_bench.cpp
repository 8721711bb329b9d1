// Automatic pass 1 over eleven GuildHouses against the in-process orviad on the virtual clock:
// the on-line time the call took (what the user pays for) against its floor, and the real CPU
// time it used. The floor is the time the bytes that crossed the line need at the line's rate
// (ten bits a byte, both directions, one after the other as command and answer alternate), plus
// the service's own answer times: its answer to the dial. The line speed is the argument.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "board/board_state.h"
#include "comm/call_meter.h"
#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_hooks.h"
#include "comm/session_state.h"
#include "core/service.h"
#include "frame/automatic_pass.h"
#include "library/library_state.h"
#include "mail/mail_online.h"
#include "mail/mail_state.h"
#include "platform/fake/fake_platform.h"
#include "platform/serial_bus.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/orviad_far_end.h"
#include "support/temp_drive.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace {

using namespace quillon;

struct House {
  const char* page;
  const char* name;
};
// The demo world's four GuildHouses, each configured more than once under its own work files.
constexpr House kHouses[] = {{"310", "Amateur Astronomy"},
                             {"420", "Kitchen Garden"},
                             {"615", "PC Programmers"},
                             {"730", "Model Railways"}};
constexpr const char* kOptions[] = {"AD", "CD", "N", "DC"};

void PassOneOverElevenGuildHouses(benchmark::State& state) {
  for (auto _ : state) {
    platform::FakePlatform fake;
    quillon::testing::TempDrive drive(fake, "quillon-pass-bench");
    platform::SetCurrent(&fake);
    platform::ResetSerialHardware();
    ui::InitialiseScreen();
    ui::Initialise();
    settings::Config = settings::ConfigRecord{};
    settings::state = settings::State{};
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    comm::InitialiseSerialPort();
    comm::InitialiseSession();
    comm::InitialiseCallMeter();
    comm::hooks = comm::SessionHooks{};
    mail::InitialiseMail();
    mail::InstallMailHooks();
    board::InitialiseBoard();
    library::InitialiseLibrary();
    comm::DrawFreshOnlineScreen();
    settings::Config.Speed = static_cast<uint16_t>(state.range(0));
    orviad::Service service(drive.Root() + "/orvia.db",
                            QUILLON_SOURCE_DIR "/service/seed/orvia_world.seed");
    auto line = std::make_shared<quillon::testing::OrviadLine>();
    quillon::testing::AnswerWithOrviad(settings::kDefaultPhoneNumber, service, {}, line);
    comm::OpenLine();
    comm::InstallClock();

    settings::GuildHouses.GuildHouseCount = settings::kMaxGuildHouses;
    for (int i = 1; i <= settings::kMaxGuildHouses; ++i) {
      settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(i);
      const House& house = kHouses[(i - 1) % 4];
      entry.WorkFileBase = "GH" + std::to_string(i);
      entry.Page = house.page;
      entry.Name = house.name;
      entry.PassOneOptions = kOptions[(i - 1) % 4];
    }

    const double start = fake.Now();
    const std::clock_t cpu = std::clock();
    frame::RunAutomaticPassOne();
    const double cpuSeconds = static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
    const double online = line->DialTimes.empty() ? 0 : fake.Now() - line->DialTimes.front();
    state.counters["virtual_s"] = fake.Now() - start;
    state.counters["online_s"] = online;
    state.counters["cpu_s"] = cpuSeconds;
    state.counters["aborted"] = comm::session.Aborted ? 1 : 0;
    state.counters["bytes_sent"] = static_cast<double>(line->Received.size());
    state.counters["bytes_received"] = static_cast<double>(line->SentBytes);
    const double bytesPerSecond = static_cast<double>(state.range(0)) / 10;
    const double floor =
        static_cast<double>(line->Received.size() + line->SentBytes) / bytesPerSecond +
        line->AnswerSeconds;
    state.counters["floor_s"] = floor;
    state.counters["online_over_floor"] = floor > 0 ? online / floor : 0;

    comm::RemoveClock();
    comm::InitialiseSession();
    platform::ResetSerialHardware();
    platform::SetInProcessDialer(nullptr);
    platform::SetCurrent(nullptr);
  }
}
BENCHMARK(PassOneOverElevenGuildHouses)
    ->Arg(2400)
    ->Arg(38400)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

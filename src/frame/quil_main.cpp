// quil: the main program.
#include <cstdio>
#include <string>

#include "frame/exit_reminder.h"
#include "frame/main_menu.h"
#include "frame/startup.h"
#include "platform/host/host_platform.h"
#include "util/clock_start.h"
#include "util/program_info.h"
#include "util/resident_manager.h"

namespace {

constexpr quillon::util::ProgramInfo kInfo = {
    "quil", "[SWITCHES]",
    "Quillon, the off-line front end for the Orvia online service. It keeps QUILLON.CFG and\n"
    "its work files in the current directory. Switches may start with / or -, in any case:\n"
    "\n"
    "  /V      write the screen through the BIOS (must come first)\n"
    "  /7      never change the video mode\n"
    "  /MR     reset the modem once at start-up\n"
    "  /X      clear the throughput statistics\n"
    "  /LF     show every line feed received on line\n"
    "  /Dn     wait n milliseconds (0-200) between the characters of a modem command\n"
    "  /LSn    log on by running user script n (3-9) instead of dialling\n"
    "  /K      wait for a key after start-up\n"
    "  /NC     no clock on the screen\n"
    "  /CC     report the clock's stack use at the end\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"};

}  // namespace

int main(int argc, char** argv) {
  if (quillon::util::AnswerInfoOption(argc, argv, kInfo)) return 0;
  quillon::platform::HostPlatform host(argc, argv);
  quillon::platform::SetCurrent(&host);
  host.StartScreen();
  if (!quillon::frame::InitialiseProgram()) {
    quillon::util::EndResidentSupport();
    host.StopScreen();
    std::printf("%s\n", quillon::util::kManagerFailure);
    return 1;
  }
  while (quillon::frame::MainMenu()) {
  }
  std::string reminder = quillon::frame::ExitReminder();
  host.StopScreen();
  std::fputs(reminder.c_str(), stdout);
  std::fputs(quillon::util::ClockStackReport().c_str(), stdout);
  quillon::util::EndResidentSupport();
  return 0;
}

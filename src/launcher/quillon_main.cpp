// quillon: the launcher.
#include <cstdio>
#include <string>

#include "launcher/launcher.h"
#include "platform/host/host_platform.h"
#include "ui/screen.h"
#include "util/hook_table.h"
#include "util/program_info.h"
#include "util/resident_manager.h"

namespace {

constexpr quillon::util::ProgramInfo kInfo = {
    "quillon", "[SWITCHES]",
    "Shows the Quillon title picture and starts the main program, quil, with the same\n"
    "switches. quil is looked for next to quillon, then in the current directory.\n"
    "Run quil --help for the switches.\n"
    "\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"};

}  // namespace

int main(int argc, char** argv) {
  if (quillon::util::AnswerInfoOption(argc, argv, kInfo)) return 0;
  quillon::platform::HostPlatform host(argc, argv);
  quillon::platform::SetCurrent(&host);
  host.StartScreen();
  quillon::ui::InitialiseScreen();
  quillon::util::InitialiseHookTable();
  std::string message;
  int code = 1;
  if (quillon::util::InstallResidentManager()) {
    code = quillon::launcher::RunLauncher(message);
  } else {
    message = quillon::util::kManagerFailure;
  }
  quillon::util::EndResidentSupport();
  host.StopScreen();
  if (!message.empty()) std::printf("%s\n", message.c_str());
  return code;
}

// quillon: the launcher.
#include <cstdio>
#include <string>

#include "launcher/launcher.h"
#include "platform/host/host_platform.h"
#include "quillon_help.h"
#include "ui/screen.h"
#include "util/hook_table.h"
#include "util/program_info.h"
#include "util/resident_manager.h"

namespace {

constexpr quillon::util::ProgramInfo kInfo = {"quillon", kHelpText};

}  // namespace

int main(int argc, char** argv) {
  // The info option is answered from kInfo before any platform or screen set-up, and the run ends
  // with 0.
  if (quillon::util::AnswerInfoOption(argc, argv, kInfo)) return 0;
  quillon::platform::HostPlatform host(argc, argv);
  quillon::platform::SetCurrent(&host);
  host.StartScreen();
  quillon::ui::InitialiseScreen();
  quillon::util::InitialiseHookTable();
  std::string message;
  // Stays 1 when the resident manager cannot be installed, and the launcher is then never run.
  int code = 1;
  if (quillon::util::InstallResidentManager()) {
    code = quillon::launcher::RunLauncher(message);
  } else {
    message = quillon::util::kManagerFailure;
  }
  // Resident support is ended and the screen stopped before printing, so the message reaches the
  // terminal that was given back.
  quillon::util::EndResidentSupport();
  host.StopScreen();
  if (!message.empty()) std::printf("%s\n", message.c_str());
  return code;
}

#include "util/clock_start.h"

#include "settings/program_state.h"
#include "settings/switches.h"
#include "ui/screen.h"
#include "util/hook_table.h"
#include "util/resident_manager.h"
#include "util/util_state.h"

namespace quillon::util {

ClockHooks clockHooks;

void ClockStartUp() {
  const std::string& tail = settings::state.CommandTail;
  if (platform::ResidentRecord* launcher = FindResident(kLauncherName)) {
    // The launcher's procedure takes its loading animation off.
    platform::InterruptFrame frame;
    ChainInterrupt(frame, launcher->Procedure);
    if (settings::state.PhoneNotSet || settings::HasSwitch(tail, "/K")) {
      ui::WriteText(kPressAnyKey);
      if (ui::ReadKeyCode() == 0) ui::ReadKeyCode();
    }
  }
  if (clockHooks.RemoveClock) clockHooks.RemoveClock();
  state.ClockStackTaken = false;
  if (settings::HasSwitch(tail, "/NC")) return;
  // The clock's stack is reserved for the report; the memory for it is always there.
  state.ClockStackTaken = true;
  if (clockHooks.InstallClock) clockHooks.InstallClock();
}

void ClockShutDown() {
  if (clockHooks.RemoveClock) clockHooks.RemoveClock();
}

std::string ClockStackReport() {
  if (!state.ClockStackTaken || !settings::HasSwitch(settings::state.CommandTail, "/CC"))
    return std::string();
  // The tick work runs on the program's own stack here: no byte of the clock stack is used.
  return "Clock stack size = 0\n";
}

}  // namespace quillon::util

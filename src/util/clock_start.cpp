#include "util/clock_start.h"

#include "comm/call_meter.h"
#include "frame/frame_state.h"
#include "frame/startup.h"
#include "ui/screen.h"
#include "util/hook_table.h"
#include "util/resident_manager.h"
#include "util/util_state.h"

namespace quillon::util {

void ClockStartUp() {
  const std::string& tail = frame::state.CommandTail;
  if (platform::ResidentRecord* launcher = FindResident(kLauncherName)) {
    // The launcher's procedure takes its loading animation off.
    platform::InterruptFrame frame;
    ChainInterrupt(frame, launcher->Procedure);
    if (frame::state.PhoneNotSet || frame::HasSwitch(tail, "/K")) {
      ui::WriteText(kPressAnyKey);
      if (ui::ReadKeyCode() == 0) ui::ReadKeyCode();
    }
  }
  comm::meter.ClockInstalled = false;
  state.ClockStackTaken = false;
  if (frame::HasSwitch(tail, "/NC")) return;
  // The clock's stack is reserved for the report; the memory for it is always there.
  state.ClockStackTaken = true;
  comm::InstallClock();
}

void ClockShutDown() {
  if (comm::meter.ClockInstalled) comm::RemoveClock();
}

std::string ClockStackReport() {
  if (!state.ClockStackTaken || !frame::HasSwitch(frame::state.CommandTail, "/CC"))
    return std::string();
  // The tick work runs on the program's own stack here: no byte of the clock stack is used.
  return "Clock stack size = 0\n";
}

}  // namespace quillon::util

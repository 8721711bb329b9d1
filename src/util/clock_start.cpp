#include "util/clock_start.h"

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "settings/program_state.h"
#include "settings/switches.h"
#include "ui/screen.h"
#include "util/hook_table.h"
#include "util/resident_manager.h"
#include "util/util_state.h"
#include "util/waiting_box.h"

namespace quillon::util {

ClockHooks clockHooks;

namespace {

// Over the launcher's picture, the waiting box said the program was loading: now it says the
// program is ready and asks for the key, with the cursor after "Press any key ".
void AskForKeyInWaitingBox() {
  const int width = kWaitingRight - kWaitingLeft + 1;
  for (int row = kWaitingTop; row <= kWaitingBottom; ++row) {
    ui::PutRepeated(width, ' ', row, kWaitingLeft, kWaitingColour);
  }
  ui::PutText(kProgramReady, kWaitingTop, kWaitingLeft, kWaitingColour);
  const int length = static_cast<int>(std::string(kPressAnyKey).size());
  const int column = kWaitingLeft + (width - length) / 2;
  ui::PutText(kPressAnyKey, kWaitingBottom, column, kWaitingColour);
  ui::MoveCursorAbsolute(column + length, kWaitingBottom);
}

}  // namespace

void ClockStartUp() {
  const std::string& tail = settings::state.CommandTail;
  if (platform::ResidentRecord* launcher = FindResident(kLauncherName)) {
    // The launcher's procedure takes its loading animation off.
    platform::InterruptFrame frame;
    ChainInterrupt(frame, launcher->Procedure);
    if (settings::state.PhoneNotSet || settings::HasSwitch(tail, "/K")) {
      AskForKeyInWaitingBox();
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
  // The clock's tick work runs on the main thread, on the program's own stack, so the figure
  // is that stack's high-water mark as the host measured it.
  int64_t bytes = platform::Current().StackHighWater();
  return "Clock stack size = " + (bytes < 0 ? std::string("unknown") : std::to_string(bytes)) +
         " (the clock ticks on the main stack; this is its high-water mark)\n";
}

}  // namespace quillon::util

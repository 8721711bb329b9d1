// The clock start at program start-up: the hand-over from the launcher, the optional key wait
// and the on-screen clock; its stop and the clock stack report at exit.
#pragma once

#include <functional>
#include <string>

namespace quillon::util {

inline constexpr const char* kPressAnyKey = "Press any key ";
inline constexpr const char* kProgramReady = "The program is ready.";

// What the clock start and the DOS shell need of the call meter, which lives in the session
// engine above them; the meter installs these when it initialises.
struct ClockHooks {
  std::function<void()> InstallClock;
  std::function<void()> RemoveClock;
  // True hides the clock and the cost on row 1 (while a child program has the screen).
  std::function<void(bool)> SetMeterDisplay;
};

extern ClockHooks clockHooks;

void ClockStartUp();
void ClockShutDown();
// The "/CC" line for standard output ("Clock stack size = " and the bytes measured: the tick
// work runs on the main stack, and the figure is its high-water mark), or nothing.
std::string ClockStackReport();

}  // namespace quillon::util

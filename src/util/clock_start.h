// The clock start at program start-up: the hand-over from the launcher, the optional key wait
// and the on-screen clock; its stop and the clock stack report at exit.
#pragma once

#include <string>

namespace quillon::util {

inline constexpr const char* kPressAnyKey = "Press any key ";

void ClockStartUp();
void ClockShutDown();
// The "/CC" line for standard output ("Clock stack size = " and the bytes used), or nothing.
std::string ClockStackReport();

}  // namespace quillon::util

// The command-line switches of the session: "/MR" (reset the modem only at start-up), "/D"n
// (pause between the characters of modem commands), "/LS"n (log on by a user script) and
// "/LF" (show every line feed).
#pragma once

#include <string>

namespace quillon::comm {

// commandTail is the program's command tail, upper-cased with "-" turned into "/".
void ApplySessionSwitches(const std::string& commandTail);

// The number after a switch: the rest of the tail with everything but digits removed; 0 when
// the switch is absent or the number is empty or outside low..high.
int SwitchNumber(const std::string& commandTail, const std::string& name, int low, int high);

}  // namespace quillon::comm

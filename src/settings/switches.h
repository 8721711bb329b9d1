// The command tail and the switches read from it ("/MR", "/D"n, "/LS"n, ...).
#pragma once

#include <string>

namespace quillon::settings {

// The command tail as the switch tests see it: at most 127 characters, upper-cased, every "-"
// replaced by "/".
std::string MakeCommandTail(const std::string& tail);
// True when the switch appears anywhere in the command tail.
bool HasSwitch(const std::string& commandTail, const std::string& name);
// The number after a switch: the rest of the tail after the switch, trimmed of blanks and NULs,
// with every character that is not a digit deleted; 0 unless that is a number within low..high.
int SwitchNumber(const std::string& commandTail, const std::string& name, int low, int high);
// Fills state.Switch from state.CommandTail.
void ReadSwitches();

}  // namespace quillon::settings

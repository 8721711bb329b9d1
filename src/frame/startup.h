// The program's start: the subsystems' initialisations in their fixed order, and StartUp with
// the command tail and its switches.
#pragma once

#include <string>

namespace quillon::frame {

// Runs every initialisation in order, StartUp last; false when the resident-program manager
// could not be installed (the program then ends).
bool InitialiseProgram();

void StartUp();

// The command tail as the switch tests see it: at most 127 characters, upper-cased, every "-"
// replaced by "/".
std::string MakeCommandTail(const std::string& tail);
// True when the switch appears anywhere in the command tail.
bool HasSwitch(const std::string& commandTail, const std::string& name);
// The number after a switch: the rest of the tail after the switch, trimmed of blanks and NULs,
// with every character that is not a digit deleted; 0 unless that is a number within low..high.
int SwitchNumber(const std::string& commandTail, const std::string& name, int low, int high);

}  // namespace quillon::frame

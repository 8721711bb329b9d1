// What the program does when it ends after start-up.
#pragma once

#include <string>

namespace quillon::frame {

// Gives the screen back cleared in the normal colour, saves the configuration and returns what
// the standard output gets once the screen has been given back to the shell: a save that
// failed, then the reminder of the files downloaded during the run (the last one first);
// empty when there is neither.
std::string ExitReminder();

}  // namespace quillon::frame

// What the program does when it ends after start-up.
#pragma once

#include <string>

namespace quillon::frame {

// Ends a call that is still up (logged off or hung up, and recorded in the billing file), gives
// the screen back cleared in the normal colour and returns the reminder of the files
// downloaded during the run (the last one first), for the standard output once the screen has
// been given back to the shell; empty when nothing was downloaded.
std::string ExitReminder();

}  // namespace quillon::frame

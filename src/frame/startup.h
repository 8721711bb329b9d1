// The program's start: the subsystems' initialisations in their fixed order, and StartUp.
#pragma once

#include <string>

namespace quillon::frame {

// Runs every initialisation in order, StartUp last; false when the resident-program manager
// could not be installed (the program then ends).
bool InitialiseProgram();

void StartUp();

}  // namespace quillon::frame

// The launcher: the title picture, the animation while the main program loads, and the run of
// the main program with the launcher's own arguments.
#pragma once

#include <string>

namespace quillon::launcher {

inline constexpr const char* kMainProgram = "quil";

// The main program: next to the launcher when it is there, else in the current directory.
std::string MainProgramPath();
// The message for a DOS error of the main program's execution.
std::string LaunchErrorText(int dosError);
// Shows the picture, starts the animation, runs the main program and returns the exit code;
// message is what to write to standard output once the terminal is given back.
int RunLauncher(std::string& message);

}  // namespace quillon::launcher

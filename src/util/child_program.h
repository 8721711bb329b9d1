// Child programs: the command interpreter for the user or a command in it, any other program,
// the environment, and the texts for what a run returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::util {

// Runs the command and returns 0 when it ran, else the DOS error. An empty command runs the
// command interpreter (COMSPEC) for the user; with useShell the command runs in it ("/C
// command"); otherwise the command is a program name and its parameters.
int16_t RunChildProgram(const std::string& command, bool useShell);
// The value of the environment variable, empty when absent; the name is upper-cased.
std::string GetEnvironmentString(const std::string& name);
std::string DosErrorText(int code);

// The host's arguments for DOS parameters: a command interpreter's "/C command" becomes the
// host shell's "-c" with the command whole; other parameters are split at blanks.
std::vector<std::string> HostArguments(const std::string& parameters);

}  // namespace quillon::util

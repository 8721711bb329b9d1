// The answers to --help and --version, given before a program does anything else.
#pragma once

namespace quillon::util {

struct ProgramInfo {
  const char* name;  // the command
  const char* help;  // the whole text of --help (made from the program's manual page)
};

// Writes the help or the version to standard output and returns true when the first argument
// is --help or --version.
bool AnswerInfoOption(int argc, char** argv, const ProgramInfo& info);

}  // namespace quillon::util

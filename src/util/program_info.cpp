/*
 * Answers --help or --version when either is exactly the first argument, printing the help text or
 * the name and version; anything else, or no argument, returns false.
 */
#include "util/program_info.h"

#include <cstdio>
#include <cstring>

namespace quillon::util {

namespace {
constexpr const char* kVersion = "1.01";
}

bool AnswerInfoOption(int argc, char** argv, const ProgramInfo& info) {
  if (argc < 2) return false;
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (Quillon) %s\n", info.name, kVersion);
    return true;
  }
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fputs(info.help, stdout);
    return true;
  }
  return false;
}

}  // namespace quillon::util

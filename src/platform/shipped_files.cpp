/*
 * Lists the directories searched for shipped files, starting from the program's directory; an
 * unknown program directory gives an empty list.
 */
#include "platform/shipped_files.h"

#include "platform/platform.h"

namespace quillon::platform {

std::vector<std::string> ShippedFileDirectories() {
  const std::string program = Current().ProgramDirectory();
  if (program.empty()) return {};
  return {program, program + "/../share/quillon"};
}

}  // namespace quillon::platform

// Fuzz target: the help file reader on arbitrary bytes, as F1 would use it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon::util;
  HelpFile file;
  file.Assign(std::string(reinterpret_cast<const char*>(data), size));
  uint32_t found = kHelpRootNode;
  for (int item = 0; item <= 2; ++item) {
    // A search that does not return Found leaves the page read at the root node, so each of the
    // three rounds still reads a page.
    if (FindHelpNode(file, "MAIN MENU", item, kHelpRootNode, found) != HelpSearch::Found)
      found = kHelpRootNode;
    HelpPage page;
    if (!ReadHelpPage(file, found, page)) continue;
    for (const std::string& line : page.lines) HelpDisplayLine(line);
    // Children are numbered from 1 through childCount; a child's page is read only when its
    // position is found, and that page is then dropped unused.
    for (int k = 1; k <= page.childCount; ++k) {
      uint32_t child = 0;
      HelpPage next;
      if (HelpChildPosition(file, found, k, child)) ReadHelpPage(file, child, next);
    }
  }
  return 0;
}

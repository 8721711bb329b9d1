// Where the files the programs ship with (the help file) are found on the host.
#pragma once

#include <string>
#include <vector>

namespace quillon::platform {

// The directories to look in, in order: the program's own directory (a build tree), then the
// data directory of an installation, share/quillon beside the bin/ that holds the program.
std::vector<std::string> ShippedFileDirectories();

}  // namespace quillon::platform

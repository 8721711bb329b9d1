// Names of files to receive that come from the service: the service names a file, the user
// chose the directory. The name is cut to a plain DOS file name, so it can only ever name a
// file inside that directory.
#pragma once

#include <string>

namespace quillon::comm {

// The directory (empty, or ending in a backslash or a colon) followed by the plain file name
// made from `serviceName`: drive and directories dropped, blanks trimmed, control and forbidden
// characters replaced, cut to 8.3 in upper case. Empty when no name is left (a name of dots or
// blanks only).
std::string ServiceFileName(const std::string& directory, const std::string& serviceName);

}  // namespace quillon::comm

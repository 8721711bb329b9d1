// The name an attached file is received under. The name comes from the service's file queue,
// so it is cut to a plain DOS name in the current directory; an existing file is never
// overwritten: the name is changed instead, a bounded number of times.
#pragma once

#include <cstdint>
#include <string>

namespace quillon::mail {

// The local name for the file the service calls serviceName: drive and directories dropped,
// made a valid 8.3 name, "." appended when it has no extension. When a file of that name
// exists, the base is filled up to 8 characters with "0" in front of the "." and its 8th
// character becomes "2", then each letter "A" to "Z" in turn, starting at the letter `start`
// picks. Empty, with `problem` saying why in a few words for the status line, when no name is
// left: the name is unusable (a device such as CON or PRN, nothing left of it) or every
// variant exists.
std::string AttachedFileLocalName(const std::string& serviceName, uint32_t start,
                                  std::string& problem);

}  // namespace quillon::mail

// Far ends on host byte streams: a raw TCP peer, a telnet host, and a local program whose
// standard input and output are the line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/modem_far_end.h"

namespace quillon::platform {

// Starts a TCP connection; null with the reason in `error` when it cannot even be started.
std::unique_ptr<FarEnd> ConnectFarEnd(const std::string& host, const std::string& port, bool telnet,
                                      std::string& error);

// Runs the program (argv[0] is its path) in a process group of its own, its standard input and
// output on one socket, its error output discarded; null with the reason in `error`. The
// arguments go to the program as they are, never through a shell of ours.
std::unique_ptr<FarEnd> SpawnFarEnd(const std::vector<std::string>& argv, std::string& error);

}  // namespace quillon::platform

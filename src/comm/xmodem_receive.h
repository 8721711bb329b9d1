// Receiving a file by XMODEM with CRC-16 into a new file. The caller has made the service start
// its side, cleared Aborted and shown the on-line screen. Aborted is set when the service
// cancelled.
#pragma once

#include <string>

namespace quillon::comm {

// True when the file was received to its end; the file name is then on DownloadedFiles.
bool XmodemReceive128(const std::string& fileName);
bool XmodemReceive1K(const std::string& fileName);

}  // namespace quillon::comm

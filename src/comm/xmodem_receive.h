// Receiving a file by XMODEM with CRC-16. The blocks go into a temporary file beside the file
// named, which takes that name only when the transfer is complete: a failed or cancelled
// download leaves no file under the name, and a file that had it stays as it was. The caller
// has made the service start its side, cleared Aborted and shown the on-line screen. Aborted is
// set when the service cancelled; ten errors in a row end the transfer without it. Only the
// result says that the file came: a caller keeps its mark unless it is true.
#pragma once

#include <string>

namespace quillon::comm {

// True when the file was received to its end; the file name is then on DownloadedFiles.
bool XmodemReceive128(const std::string& fileName);
bool XmodemReceive1K(const std::string& fileName);

}  // namespace quillon::comm

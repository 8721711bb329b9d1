// Sending a file by XMODEM with CRC-16. The caller has made the service start its side, cleared
// Aborted and shown the on-line screen. Aborted is set when the file cannot be read, when the
// service cancelled, or when the user pressed Esc; ten errors in a row end the transfer without
// it. Only the result says that the file went: a caller keeps its item or mark unless it is true.
#pragma once

#include <string>

namespace quillon::comm {

// True when the file was sent to its end and the end was acknowledged.
bool XmodemSend128(const std::string& fileName);
bool XmodemSend1K(const std::string& fileName);

}  // namespace quillon::comm

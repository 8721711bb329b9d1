// A real serial port through termios: the speed from the divisor, 8 data bits, no parity,
// 1 stop bit, DTR and carrier through the modem-control lines. A device without modem-control
// lines (a pseudo-terminal, a three-wire cable) has carrier while it is open.
#pragma once

#include <memory>
#include <string>

#include "platform/serial_backend.h"

namespace quillon::platform {

std::unique_ptr<SerialBackend> OpenSerialDevice(const std::string& path);

}  // namespace quillon::platform

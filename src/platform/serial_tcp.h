// The "tcp:HOST:PORT" backend: a serial cable to a TCP peer such as a terminal server or an
// external modem emulator. Raw bytes both ways; the connection is made when DTR rises, the
// carrier is present while it is up, and dropping DTR closes it.
#pragma once

#include <memory>
#include <string>

#include "platform/serial_backend.h"

namespace quillon::platform {

std::unique_ptr<SerialBackend> MakeTcpCable(const std::string& host, const std::string& port);

}  // namespace quillon::platform

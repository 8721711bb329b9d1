// What sits behind a UART's connector: the built-in modem, a TCP peer, a real serial device.
// The UART model (serial_uart.h) drives it from the register writes of the program and asks it
// for received bytes at the platform's poll points.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace quillon::platform {

class SerialBackend {
 public:
  virtual ~SerialBackend() = default;

  // The modem-control line DTR changed (the program wrote the modem control register).
  virtual void SetDtr(bool on, double now) = 0;
  // The line speed in bits per second, from the divisor latch.
  virtual void SetSpeed(long bitsPerSecond) = 0;
  // A byte the program wrote to the transmit holding register.
  virtual void Send(uint8_t byte, double now) = 0;
  // Whether Send needs its time. A backend that only hands bytes on says no, which spares the
  // program a clock read for every byte it sends (now is then 0).
  virtual bool SendNeedsTime() const { return true; }
  // The next received byte that is due at or before now; false when none is.
  virtual bool Receive(uint8_t& byte, double now) = 0;
  // The carrier-detect line.
  virtual bool Carrier() const = 0;

  // When the next received byte falls due (kForever when none is known yet).
  virtual double NextReceiveTime() const = 0;

  // Host descriptors and timers of the backend's own, handed through by the UART's event
  // source: the UART waits for NextReceiveTime only while its receive buffer is free.
  virtual int PollFd() const { return -1; }
  virtual short PollEvents() const;
  virtual double NextEventTime() const { return kForever; }
  virtual void Service(double now) = 0;

  // A problem the user must hear about (a device or peer that cannot be opened), given once;
  // empty when there is none.
  virtual std::string TakeNotice() { return {}; }
};

}  // namespace quillon::platform

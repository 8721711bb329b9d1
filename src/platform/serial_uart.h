// The 8250/16450 UART as the program sees it through its I/O registers, wired to a backend.
// Received bytes are taken from the backend at the platform's poll points; each one raises
// the receive interrupt when the interrupt enable register and OUT2 allow it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/platform.h"
#include "platform/serial_backend.h"

namespace quillon::platform {

// Register offsets from the port base and the bits the program uses.
namespace uart {
inline constexpr int kData = 0;             // receive buffer / transmit holding / divisor low byte
inline constexpr int kInterruptEnable = 1;  // divisor high byte while the latch is open
inline constexpr int kInterruptId = 2;
inline constexpr int kLineControl = 3;
inline constexpr int kModemControl = 4;
inline constexpr int kLineStatus = 5;
inline constexpr int kModemStatus = 6;
inline constexpr int kScratch = 7;

inline constexpr uint8_t kDivisorLatch = 0x80;  // line control
inline constexpr uint8_t kDtr = 0x01;           // modem control
inline constexpr uint8_t kRts = 0x02;
inline constexpr uint8_t kOut2 = 0x08;
inline constexpr uint8_t kDataReady = 0x01;      // line status
inline constexpr uint8_t kTransmitEmpty = 0x20;  // line status: holding register empty
inline constexpr uint8_t kCarrierDetect = 0x80;  // modem status
inline constexpr long kClock = 115200;           // divisor 1 gives this many bits a second
}  // namespace uart

class Uart : public EventSource {
 public:
  // `raise` is called for each received byte while the receive interrupt is enabled.
  Uart(std::unique_ptr<SerialBackend> backend, std::function<void()> raise);

  uint8_t Read(int offset);
  void Write(int offset, uint8_t value);
  SerialBackend& Backend() { return *backend_; }

  int PollFd() const override { return backend_->PollFd(); }
  short PollEvents() const override { return backend_->PollEvents(); }
  double NextEventTime() const override;
  void Service(double now) override;

 private:
  void TakeReceived(double now);

  std::unique_ptr<SerialBackend> backend_;
  std::function<void()> raise_;
  uint8_t receive_ = 0;
  uint8_t interrupt_enable_ = 0;
  uint8_t line_control_ = 0;
  uint8_t modem_control_ = 0;
  uint8_t line_status_ = uart::kTransmitEmpty | 0x40;
  uint8_t scratch_ = 0;
  uint16_t divisor_ = 0;
};

}  // namespace quillon::platform

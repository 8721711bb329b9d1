/*
 * Emulates the UART's registers. Read and Write decode each register offset, and while the divisor
 * latch bit of line control is set, offsets 0 and 1 become the two divisor bytes. Writes pass sent
 * bytes, DTR changes and the speed on to the backend. Service lets the backend run, then
 * TakeReceived moves at most one byte into the receive register, because a byte the program has
 * not read holds the next one back. NextEventTime follows the same rule.
 */
#include "platform/serial_uart.h"

#include <poll.h>

#include <algorithm>

namespace quillon::platform {

// Backends that do not override this are polled for input only.
short SerialBackend::PollEvents() const {
  return POLLIN;
}

Uart::Uart(std::unique_ptr<SerialBackend> backend, std::function<void()> raise)
    : backend_(std::move(backend)), raise_(std::move(raise)) {}

uint8_t Uart::Read(int offset) {
  // The latch flag comes from line control as it stands before this access. While it is set,
  // offsets 0 and 1 reach the divisor instead of data and interrupt enable.
  bool latch = (line_control_ & uart::kDivisorLatch) != 0;
  switch (offset) {
    case uart::kData:
      if (latch) return static_cast<uint8_t>(divisor_ & 0xFF);
      // Reading the data clears data ready, so the next Service can take the following byte from
      // the backend.
      line_status_ &= static_cast<uint8_t>(~uart::kDataReady);
      return receive_;
    case uart::kInterruptEnable:
      return latch ? static_cast<uint8_t>(divisor_ >> 8) : interrupt_enable_;
    case uart::kInterruptId:
      // 0x04 means received data is pending and 0x01 means nothing is pending. Only the receive
      // interrupt, enable bit 0, is ever reported here.
      return (line_status_ & uart::kDataReady) && (interrupt_enable_ & 0x01) ? 0x04 : 0x01;
    case uart::kLineControl:
      return line_control_;
    case uart::kModemControl:
      return modem_control_;
    case uart::kLineStatus:
      return line_status_;
    case uart::kModemStatus:
      // CTS and DSR are always up: the backends have no flow control of their own.
      return static_cast<uint8_t>(0x30 | (backend_->Carrier() ? uart::kCarrierDetect : 0));
    case uart::kScratch:
      return scratch_;
    default:
      // Offsets outside 0 to 7 read as 0xFF.
      return 0xFF;
  }
}

void Uart::Write(int offset, uint8_t value) {
  bool latch = (line_control_ & uart::kDivisorLatch) != 0;
  Platform& platform = Current();
  switch (offset) {
    case uart::kData:
      if (latch) {
        divisor_ = static_cast<uint16_t>((divisor_ & 0xFF00) | value);
      } else {
        // The backend gets the current time only when it says sending takes time; otherwise it
        // gets 0.
        backend_->Send(value, backend_->SendNeedsTime() ? platform.Now() : 0);
      }
      break;
    case uart::kInterruptEnable:
      if (latch) {
        divisor_ = static_cast<uint16_t>((divisor_ & 0x00FF) | (value << 8));
      } else {
        // Only the low four enable bits are kept.
        interrupt_enable_ = value & 0x0F;
      }
      break;
    case uart::kLineControl:
      line_control_ = value;
      // The speed is set only when the latch closes, which means both divisor bytes are in. For
      // example, divisor 12 gives 115200 / 12 = 9600. A zero divisor is skipped rather than
      // divided by.
      if (latch && !(value & uart::kDivisorLatch) && divisor_ != 0) {
        backend_->SetSpeed(uart::kClock / divisor_);
      }
      break;
    case uart::kModemControl: {
      uint8_t old = modem_control_;
      // Only the five low bits are kept. The backend hears of DTR only when the bit changes, so
      // writing the same value twice does not reconnect.
      modem_control_ = value & 0x1F;
      if ((old ^ modem_control_) & uart::kDtr) {
        backend_->SetDtr((modem_control_ & uart::kDtr) != 0, platform.Now());
      }
      break;
    }
    case uart::kScratch:
      scratch_ = value;
      break;
    default:
      break;
  }
}

double Uart::NextEventTime() const {
  double next = backend_->NextEventTime();
  // A byte waiting in the receive buffer holds the next one back until the program reads it.
  if (!(line_status_ & uart::kDataReady)) next = std::min(next, backend_->NextReceiveTime());
  return next;
}

void Uart::Service(double now) {
  backend_->Service(now);
  TakeReceived(now);
}

void Uart::TakeReceived(double now) {
  while (!(line_status_ & uart::kDataReady)) {
    uint8_t byte = 0;
    if (!backend_->Receive(byte, now)) return;
    receive_ = byte;
    line_status_ |= uart::kDataReady;
    // The byte stays in the register even when interrupt enable or OUT2 masks the interrupt, so
    // the program can still poll line status for it.
    if (!(interrupt_enable_ & 0x01) || !(modem_control_ & uart::kOut2)) return;
    raise_();
  }
}

}  // namespace quillon::platform

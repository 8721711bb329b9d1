#include "comm/serial_port.h"

#include <algorithm>
#include <cmath>

#include "comm/session_state.h"
#include "platform/platform.h"
#include "platform/serial_uart.h"

namespace quillon::comm {

SerialState serial;

namespace {

namespace uart = platform::uart;

struct PortEntry {
  uint16_t base;
  uint8_t vector, enableMask, disableMask;
};
constexpr PortEntry kPorts[] = {{0x3F8, 0x0C, 0xEF, 0x10},
                                {0x2F8, 0x0B, 0xF7, 0x08},
                                {0x3E8, 0x0C, 0xEF, 0x10},
                                {0x2E8, 0x0B, 0xF7, 0x08}};
constexpr uint16_t kPicMask = 0x21;
constexpr uint8_t kEndOfInterrupt = 0x20;
constexpr uint8_t kLineFeed = 0x0A;
constexpr double kDtrSettle = 0.1;

uint8_t In(int offset) {
  return platform::PortIn(static_cast<uint16_t>(serial.PortBase + offset));
}
void Out(int offset, uint8_t value) {
  platform::PortOut(static_cast<uint16_t>(serial.PortBase + offset), value);
}

// Waits the given seconds; keys typed meanwhile stay queued.
void Pause(double seconds) {
  platform::Platform& p = platform::Current();
  double deadline = p.Now() + seconds;
  while (p.Now() < deadline) p.WaitWithoutKeys(deadline);
}

// Stores a byte at RxHead and advances it, noting the first wrap.
void StoreAtHead(uint8_t byte) {
  serial.ReceiveRing[serial.RxHead] = byte;
  if (++serial.RxHead == kRingSize) {
    serial.RxHead = 0;
    serial.RxWrapped = true;
  }
}

uint16_t Back(uint16_t p) {
  return static_cast<uint16_t>(p == 0 ? kRingSize - 1 : p - 1);
}

// The ring holds at most kRingSize - 1 unread bytes: RxHead = RxTail means empty.
bool RingFull() {
  return (serial.RxHead + 1) % kRingSize == serial.RxTail;
}

// The receive interrupt: runs at the platform's poll points for each byte the UART takes. A
// full ring leaves the byte in the UART's receive buffer, which holds the line back (the
// backends stop reading, so TCP or the device stalls the sender) until RxAvailable takes it:
// nothing received is lost while the program is busy, whatever the far end sends.
void ReceiveInterrupt() {
  if (RingFull()) {
    serial.RxHeld = true;
  } else {
    StoreAtHead(In(uart::kData));
  }
  platform::PortOut(0xA0, kEndOfInterrupt);
  platform::PortOut(0x20, kEndOfInterrupt);
}

}  // namespace

void InitialiseSerialPort() {
  SerialSettings settings = serial.Settings;
  std::function<void(const std::string&)> show = std::move(serial.ShowProblem);
  serial = SerialState{};
  serial.Settings = settings;
  serial.ShowProblem = std::move(show);
}

void SerialOpen() {
  int port = serial.Settings.ComPort;
  if (port >= 1 && port <= 4) {
    const PortEntry& entry = kPorts[port - 1];
    serial.PortBase = entry.base;
    serial.InterruptVector = entry.vector;
    serial.EnableMask = entry.enableMask;
    serial.DisableMask = entry.disableMask;
  }
  // A speed below 2 bits a second does not fit the 16-bit divisor (and 0 would divide by
  // zero); such a value can only come from a damaged configuration, so the slowest valid
  // speed is used.
  long speed = std::max<long>(serial.Settings.Speed, 2);
  long divisor = std::lround(static_cast<double>(uart::kClock) / static_cast<double>(speed));
  Out(uart::kLineControl, uart::kDivisorLatch);
  Out(uart::kData, static_cast<uint8_t>(divisor & 0xFF));
  Out(uart::kInterruptEnable, static_cast<uint8_t>(divisor >> 8));
  Out(uart::kLineControl, 0x03);

  // Interrupts run only at poll points, so nothing below can be interrupted.
  serial.RxHead = serial.RxTail = 0;
  serial.SnapshotHead = serial.SnapshotTail = 0;
  serial.RxHeld = false;
  In(uart::kData);
  In(uart::kLineStatus);
  uint8_t control =
      static_cast<uint8_t>((In(uart::kModemControl) & uart::kDtr) | uart::kRts | uart::kOut2);
  Out(uart::kModemControl, control);
  if (In(uart::kModemControl) == control) Out(uart::kInterruptEnable, 0x01);

  serial.SavedVector = platform::GetInterruptVector(serial.InterruptVector);
  platform::SetInterruptVector(serial.InterruptVector, ReceiveInterrupt);
  platform::PortOut(kPicMask, platform::PortIn(kPicMask) & serial.EnableMask);
  ReportLineProblems();
}

void SerialClose() {
  Out(uart::kInterruptEnable, 0);
  platform::PortOut(kPicMask, platform::PortIn(kPicMask) | serial.DisableMask);
  platform::SetInterruptVector(serial.InterruptVector, serial.SavedVector);
}

void HangUp() {
  session.CallUp = false;
  SendChar('\r');
  uint16_t head = serial.RxHead;
  SerialClose();
  SerialOpen();
  Out(uart::kModemControl, In(uart::kModemControl) & static_cast<uint8_t>(~uart::kDtr));
  serial.RxHead = serial.RxTail = head;
  serial.FlowOn = true;
}

bool CarrierDetect() {
  return (In(uart::kModemStatus) & uart::kCarrierDetect) != 0;
}

bool DtrIsOn() {
  return (In(uart::kModemControl) & uart::kDtr) != 0;
}

bool RxAvailable() {
  if (serial.RxHeld && !RingFull()) {
    serial.RxHeld = false;
    StoreAtHead(In(uart::kData));
  }
  return serial.RxHead != serial.RxTail;
}

void RxGetChar(uint8_t& byte) {
  ++serial.BytesReceived;
  byte = serial.ReceiveRing[serial.RxTail];
  serial.RxTail = static_cast<uint16_t>((serial.RxTail + 1) % kRingSize);
}

void RxInject(uint8_t byte) {
  // Stored in a full ring the byte would make it look empty and lose everything in it.
  if (!RingFull()) StoreAtHead(byte);
}

void TxRawChar(uint8_t byte) {
  platform::Platform& p = platform::Current();
  // The holding register empties one character time after a byte went in.
  while (!(In(uart::kLineStatus) & uart::kTransmitEmpty)) p.WaitWithoutKeys(p.Now() + 0.001);
  Out(uart::kData, byte);
  if (serial.CharDelayMs != 0) Pause(serial.CharDelayMs / 1000.0);
}

void SendChar(uint8_t byte) {
  if (!DtrIsOn()) {
    Out(uart::kModemControl, In(uart::kModemControl) | uart::kDtr);
    Pause(kDtrSettle);
    ReportLineProblems();
  }
  if (!serial.SuppressTransmit) TxRawChar(byte);
  if (serial.LocalEcho && CarrierDetect()) RxInject(byte);
}

void SendText(const std::string& text) {
  for (char c : text) {
    uint8_t byte = static_cast<uint8_t>(c);
    SendChar(byte == 0xFF ? '-' : byte);
  }
}

void SendLine(const std::string& text) {
  SendText(text);
  SendChar('\r');
}

std::string RxLineBack(int n) {
  uint16_t p = serial.RxHead;
  // The scan gives up after one full pass over the ring: too few line feeds for n lines.
  long moves = 0;
  auto previous_line_feed = [&p, &moves]() {
    do {
      p = Back(p);
      if (++moves > kRingSize) return false;
    } while (serial.ReceiveRing[p] != kLineFeed);
    return true;
  };
  for (int i = 0; i < n; ++i) {
    if (!previous_line_feed()) return {};
  }
  uint16_t end = p;
  if (!previous_line_feed()) return {};
  std::string line;
  for (uint16_t q = p; q != end;) {
    q = static_cast<uint16_t>((q + 1) % kRingSize);
    line += static_cast<char>(serial.ReceiveRing[q]);
  }
  while (!line.empty() && static_cast<uint8_t>(line.back()) < 0x20) line.pop_back();
  return line;
}

void SaveRxRing() {
  serial.SnapshotRing = serial.ReceiveRing;
  serial.SnapshotHead = serial.RxHead;
  serial.SnapshotTail = serial.RxTail;
}

void RestoreRxRing() {
  serial.ReceiveRing = serial.SnapshotRing;
  serial.RxHead = serial.SnapshotHead;
  serial.RxTail = serial.SnapshotTail;
}

void ReportLineProblems() {
  if (!serial.ShowProblem) return;
  std::string text;
  while (platform::TakeSerialNotice(text)) serial.ShowProblem(text);
}

}  // namespace quillon::comm

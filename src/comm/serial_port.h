// The serial port driver: one 8250/16450 UART on COM1 to COM4 driven through its registers,
// reception by interrupt into the 8192-byte receive ring, transmission by polling. Everything
// else in the program talks to the modem through these operations.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/serial_bus.h"

namespace quillon::comm {

inline constexpr int kRingSize = 8192;

// The configuration values the driver reads; the configuration fills them.
struct SerialSettings {
  int16_t ComPort = 1;
  uint16_t Speed = 1200;
};

struct SerialState {
  SerialSettings Settings;

  uint16_t PortBase = 0x3F8;
  uint8_t InterruptVector = 0x0C;
  uint8_t EnableMask = 0xEF;
  uint8_t DisableMask = 0x10;
  platform::InterruptHandler SavedVector;

  std::array<uint8_t, kRingSize> ReceiveRing{};
  uint16_t RxHead = 0;  // where the next received byte goes; only the interrupt advances it
  uint16_t RxTail = 0;  // the oldest unread byte; the ring is empty when RxHead = RxTail
  bool RxWrapped = false;
  // A received byte waits in the UART because the ring was full; the line holds the next ones
  // back until the program has made room and RxAvailable has taken it.
  bool RxHeld = false;
  bool FlowOn = true;         // no XOFF is outstanding
  int64_t BytesReceived = 0;  // taken from the ring since the driver started
  bool LocalEcho = true;
  bool SuppressTransmit = false;
  uint16_t CharDelayMs = 0;

  std::array<uint8_t, kRingSize> SnapshotRing{};
  uint16_t SnapshotHead = 0;
  uint16_t SnapshotTail = 0;

  // Shows a problem of the line to the user (a device or peer that cannot be opened), once
  // each; set by the program frame. Until it is set, the problems stay queued.
  std::function<void(const std::string&)> ShowProblem;
};

extern SerialState serial;

// Resets the driver's state to its initial values (the settings and ShowProblem stay).
void InitialiseSerialPort();

void SerialOpen();
void SerialClose();
void HangUp();
bool CarrierDetect();
bool DtrIsOn();
// Whether a byte is waiting in the ring; first takes a byte the UART holds when there is room.
bool RxAvailable();
void RxGetChar(uint8_t& byte);
// Stores a byte as if it had been received; a full ring keeps what it holds and drops the byte.
void RxInject(uint8_t byte);
void TxRawChar(uint8_t byte);
void SendChar(uint8_t byte);
void SendText(const std::string& text);
void SendLine(const std::string& text);
std::string RxLineBack(int n);
void SaveRxRing();
void RestoreRxRing();

// Hands the line's waiting problems to ShowProblem; the session engine calls it where a
// message may appear.
void ReportLineProblems();

}  // namespace quillon::comm

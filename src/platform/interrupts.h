// Interrupts as the program sees them: the registers of an interrupted program, handlers that
// take them, and the record by which a resident program makes a procedure of its own known to
// the programs that run after it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quillon::platform {

struct ResidentRecord;

// The registers of an interrupted program, in the order an interrupt handler of the program
// finds them on its stack.
struct InterruptFrame {
  uint16_t BP = 0, ES = 0, DS = 0, DI = 0, SI = 0, DX = 0, CX = 0, BX = 0, AX = 0;
  uint16_t IP = 0, CS = 0, Flags = 0;
  // ES:DI as a far pointer to a resident record: an address of this machine does not fit in
  // two 16-bit registers, so the frame carries it beside them.
  ResidentRecord* EsDi = nullptr;
};

using FrameHandler = std::function<void(InterruptFrame&)>;

// The keyboard-service call that asks whether a resident program is registered, and the
// answer of one that is.
inline constexpr uint8_t kKeyboardVector = 0x16;
inline constexpr uint8_t kTimerTickVector = 0x1C;
inline constexpr uint16_t kInstallationCheck = 0xF0F0;
inline constexpr uint16_t kInstallationAnswer = 0x0F0F;
inline constexpr uint16_t kResidentMarker = 0x0400;

// One program's registration, in a chain shared with the other programs in memory.
struct ResidentRecord {
  std::string Name;
  uint16_t Marker = kResidentMarker;
  FrameHandler Procedure;  // called as an interrupt
  ResidentRecord* Next = nullptr;
  ResidentRecord* Previous = nullptr;
};

}  // namespace quillon::platform

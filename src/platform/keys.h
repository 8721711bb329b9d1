// Scan codes of the PC keyboard as the BIOS reports them in the high byte of a key word, and
// the control characters the program reads and sends.
#pragma once

#include <cstdint>

namespace quillon::platform::scan {

inline constexpr uint8_t kEsc = 1;
inline constexpr uint8_t kBackspace = 14;
inline constexpr uint8_t kTab = 15;
inline constexpr uint8_t kEnter = 28;
inline constexpr uint8_t kSpace = 57;
inline constexpr uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr uint8_t kF10 = 68;
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPgUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPgDn = 81;
inline constexpr uint8_t kIns = 82;
inline constexpr uint8_t kDel = 83;
inline constexpr uint8_t kShiftF1 = 84;  // Shift-F1..F10 are 84..93
inline constexpr uint8_t kCtrlF1 = 94;   // Ctrl-F1..F10 are 94..103
inline constexpr uint8_t kAltF1 = 104;   // Alt-F1..F10 are 104..113
inline constexpr uint8_t kAltF8 = 111;
inline constexpr uint8_t kAltF9 = 112;
inline constexpr uint8_t kAltF10 = 113;
inline constexpr uint8_t kAltH = 35;
inline constexpr uint8_t kCtrlLeft = 115;
inline constexpr uint8_t kCtrlRight = 116;
inline constexpr uint8_t kCtrlEnd = 117;
inline constexpr uint8_t kCtrlPgDn = 118;
inline constexpr uint8_t kCtrlHome = 119;
inline constexpr uint8_t kAlt1 = 120;  // Alt-1..Alt-0, Alt--, Alt-= are 120..131
inline constexpr uint8_t kCtrlPgUp = 132;
inline constexpr uint8_t kF11 = 133;
inline constexpr uint8_t kF12 = 134;
inline constexpr uint8_t kCtrlUp = 141;
inline constexpr uint8_t kCtrlDown = 145;
inline constexpr uint8_t kCtrlIns = 146;
inline constexpr uint8_t kCtrlDel = 147;

constexpr uint8_t F(int n) {
  return static_cast<uint8_t>(kF1 + n - 1);
}  // n = 1..10
constexpr uint8_t AltF(int n) {
  return static_cast<uint8_t>(kAltF1 + n - 1);
}  // n = 1..10

}  // namespace quillon::platform::scan

namespace quillon::platform::ch {

inline constexpr uint8_t kCtrlA = 0x01;
inline constexpr uint8_t kCtrlC = 0x03;
inline constexpr uint8_t kBell = 0x07;
inline constexpr uint8_t kBackspace = 0x08;
inline constexpr uint8_t kLf = 0x0A;
inline constexpr uint8_t kCr = 0x0D;  // also the Enter key
inline constexpr uint8_t kCtrlO = 0x0F;
inline constexpr uint8_t kCtrlQ = 0x11;
inline constexpr uint8_t kCtrlS = 0x13;
inline constexpr uint8_t kCtrlX = 0x18;
inline constexpr uint8_t kEsc = 0x1B;

}  // namespace quillon::platform::ch

// The globals of the DOS-level services: the interrupt hook table, the resident-program
// manager, the clock start, the DOS shell and the file reader.
#pragma once

#include <array>
#include <cstdint>

#include "platform/interrupts.h"
#include "ui/windows.h"

namespace quillon::util {

inline constexpr int kHookSlots = 20;

struct HookSlot {
  uint8_t vector = 0;
  platform::FrameHandler saved;
  platform::FrameHandler handler;
  bool inUse = false;
};

struct State {
  std::array<HookSlot, kHookSlots + 1> Hooks{};  // slots 1..20
  bool ResidentManagerInstalled = false;
  bool ResidentRegistered = false;
  platform::ResidentRecord Record;  // this program's registration
  bool ClockStackTaken = false;
  ui::ScreenBuffer ShellScreen;
  int ShellResult = 0;
  bool ReaderStartAtEnd = false;  // set by a caller of FileReader to open at the file's end
  int64_t ReaderStartLine = 0;    // set by a caller of FileReader to open at that line (1-based)
};

extern State state;

}  // namespace quillon::util

// The interrupt hook table: every interrupt vector the programs take over (other than the
// serial port's) is taken through a numbered slot and given back at exit.
#pragma once

#include <cstdint>

#include "platform/interrupts.h"

namespace quillon::util {

// Slots in use.
inline constexpr int kTimerTickSlot = 15;

// Frees every slot (at start).
void InitialiseHookTable();
// Installs the handler on the vector through the slot; false when the slot is outside 1..20
// or already in use (the earlier hook then stays).
bool HookVector(uint8_t vector, int slot, platform::FrameHandler handler);
// Puts the saved handler back and frees the slot; nothing for a free or invalid slot.
void UnhookVector(int slot);
// Every slot, 20 down to 1 (at exit).
void UnhookAllVectors();
// Passes the interrupt on to the handler with the frame's registers, and takes back the
// registers the handler returns.
void ChainInterrupt(platform::InterruptFrame& frame, const platform::FrameHandler& handler);

}  // namespace quillon::util

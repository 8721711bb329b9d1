#include "util/hook_table.h"

#include "platform/platform.h"
#include "util/util_state.h"

namespace quillon::util {

State state;

namespace {

bool ValidSlot(int slot) {
  return slot >= 1 && slot <= kHookSlots;
}

}  // namespace

void InitialiseHookTable() {
  // A second start in the same process (the tests do this) first gives back what the first one
  // hooked, so that no vector is left pointing into a forgotten chain.
  UnhookAllVectors();
  state = State{};
}

bool HookVector(uint8_t vector, int slot, platform::FrameHandler handler) {
  if (!ValidSlot(slot) || state.Hooks[slot].inUse) return false;
  platform::Platform& machine = platform::Current();
  HookSlot& hook = state.Hooks[slot];
  hook.vector = vector;
  hook.saved = machine.GetVector(vector);
  hook.handler = std::move(handler);
  hook.inUse = true;
  machine.SetVector(vector, hook.handler);
  return true;
}

void UnhookVector(int slot) {
  if (!ValidSlot(slot) || !state.Hooks[slot].inUse) return;
  HookSlot& hook = state.Hooks[slot];
  platform::Current().SetVector(hook.vector, hook.saved);
  hook = HookSlot{};
}

void UnhookAllVectors() {
  for (int slot = kHookSlots; slot >= 1; --slot) UnhookVector(slot);
}

void ChainInterrupt(platform::InterruptFrame& frame, const platform::FrameHandler& handler) {
  // Only the low byte of the flags (carry, parity, auxiliary carry, zero, sign) goes in.
  platform::InterruptFrame call = frame;
  call.Flags = frame.Flags & 0x00FF;
  handler(call);
  frame.AX = call.AX;
  frame.BX = call.BX;
  frame.CX = call.CX;
  frame.DX = call.DX;
  frame.SI = call.SI;
  frame.DI = call.DI;
  frame.DS = call.DS;
  frame.ES = call.ES;
  frame.BP = call.BP;
  frame.Flags = call.Flags;
  frame.EsDi = call.EsDi;
}

}  // namespace quillon::util

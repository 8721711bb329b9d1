#include "util/resident_manager.h"

#include <array>
#include <utility>

#include "platform/platform.h"
#include "util/hook_table.h"
#include "util/util_state.h"

namespace quillon::util {

namespace {

using platform::InterruptFrame;

// The interrupts the manager watches and their slots: print screen, timer, keyboard, disk,
// keyboard service, absolute disk read and write, DOS idle. On this machine no procedure pops
// up, so the handlers only pass the interrupts on; the keyboard service also answers the
// installation check.
constexpr std::array<std::pair<uint8_t, int>, 8> kManagerHooks = {{
    {0x05, 1},
    {0x08, 2},
    {0x09, 3},
    {0x13, 5},
    {platform::kKeyboardVector, 7},
    {0x25, 9},
    {0x26, 10},
    {0x28, 11},
}};

void PassOn(int slot, InterruptFrame& frame) {
  ChainInterrupt(frame, state.Hooks[slot].saved);
}

void KeyboardService(int slot, InterruptFrame& frame) {
  if (frame.AX == platform::kInstallationCheck && state.ResidentRegistered) {
    state.Record.Previous = nullptr;
    frame.AX = platform::kInstallationAnswer;
    frame.EsDi = &state.Record;
    return;
  }
  PassOn(slot, frame);
}

// The first record of the chain, or null when no program answers the check.
platform::ResidentRecord* InstallationCheck() {
  InterruptFrame frame;
  frame.AX = platform::kInstallationCheck;
  platform::Current().CallInterrupt(platform::kKeyboardVector, frame);
  return frame.AX == platform::kInstallationAnswer ? frame.EsDi : nullptr;
}

}  // namespace

bool InstallResidentManager() {
  if (state.ResidentManagerInstalled) return true;
  state.ResidentRegistered = false;
  state.Record = platform::ResidentRecord{};
  for (const auto& hook : kManagerHooks) {
    // Named copies, not a structured binding: clang 14 cannot capture those in a lambda.
    uint8_t vector = hook.first;
    int slot = hook.second;
    platform::FrameHandler handler;
    if (vector == platform::kKeyboardVector) {
      handler = [slot](InterruptFrame& frame) { KeyboardService(slot, frame); };
    } else {
      handler = [slot](InterruptFrame& frame) { PassOn(slot, frame); };
    }
    if (!HookVector(vector, slot, std::move(handler))) return false;
  }
  state.ResidentManagerInstalled = true;
  return true;
}

void RegisterResident(const std::string& name, platform::FrameHandler procedure) {
  if (state.ResidentRegistered) return;
  platform::ResidentRecord* answered = InstallationCheck();
  state.Record.Next = answered;
  if (answered != nullptr) answered->Previous = &state.Record;
  state.Record.Name = name;
  state.Record.Previous = nullptr;
  state.Record.Marker = platform::kResidentMarker;
  state.Record.Procedure = procedure ? std::move(procedure) : [](InterruptFrame&) {};
  state.ResidentRegistered = true;
}

platform::ResidentRecord* FindResident(const std::string& name) {
  for (platform::ResidentRecord* record = InstallationCheck(); record != nullptr;
       record = record->Next) {
    if (record->Name == name) return record;
  }
  return nullptr;
}

void UnregisterResident() {
  if (!state.ResidentRegistered) return;
  platform::ResidentRecord& record = state.Record;
  if (record.Next != nullptr) record.Next->Previous = record.Previous;
  if (record.Previous != nullptr) record.Previous->Next = record.Next;
  state.ResidentRegistered = false;
}

void EndResidentSupport() {
  UnregisterResident();
  UnhookAllVectors();
  state.ResidentManagerInstalled = false;
}

}  // namespace quillon::util

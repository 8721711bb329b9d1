// The moving spot in the waiting box, run by the timer tick until the main program's start-up
// takes it off through the launcher's registration.
#pragma once

#include <cstdint>

#include "platform/interrupts.h"

namespace quillon::launcher {

inline constexpr uint8_t kDimColour = 0x26;

struct AnimationState {
  int Column = 46;
  int Row = 16;
  uint8_t Attribute = kDimColour;
};

extern AnimationState animation;

// One tick: the cell at the spot gets the current attribute, which then toggles between dim
// and bright; after a dim cell the spot moves on along the two lines.
void AnimationTick(platform::InterruptFrame& frame);
// Hooks the timer tick and, when that worked, registers the launcher with a procedure that
// takes the hook off again.
void StartAnimation();

}  // namespace quillon::launcher

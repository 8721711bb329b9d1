/*
 * Moves a spot through the waiting box on each timer tick. StartAnimation resets the shared
 * animation state and hooks the tick to AnimationTick. It then registers a procedure that unhooks
 * it, so the spot moves until that registration is called.
 */
#include "launcher/animation.h"

#include "launcher/title_picture.h"
#include "ui/screen.h"
#include "util/hook_table.h"
#include "util/resident_manager.h"
#include "util/util_state.h"
#include "util/waiting_box.h"

namespace quillon::launcher {

AnimationState animation;

void AnimationTick(platform::InterruptFrame& frame) {
  ui::PutAttributes(1, animation.Row, animation.Column, animation.Attribute);
  animation.Attribute ^= 0x08;
  // The XOR flips 0x26 to 0x2E and back. The spot moves only once the attribute is dim again, so
  // it moves after the bright write. Past kWaitingRight it wraps to kWaitingLeft, and the row
  // becomes top + bottom - row.
  if (animation.Attribute == kDimColour && ++animation.Column == util::kWaitingRight + 1) {
    animation.Column = util::kWaitingLeft;
    animation.Row = util::kWaitingTop + util::kWaitingBottom - animation.Row;
  }
  util::ChainInterrupt(frame, util::state.Hooks[util::kTimerTickSlot].saved);
}

void StartAnimation() {
  animation = AnimationState{};
  if (!util::HookVector(platform::kTimerTickVector, util::kTimerTickSlot, AnimationTick)) return;
  util::RegisterResident(util::kLauncherName, [](platform::InterruptFrame&) {
    util::UnhookVector(util::kTimerTickSlot);
  });
}

}  // namespace quillon::launcher

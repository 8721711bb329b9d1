// The waiting box of the launcher's title picture, on which both programs write: the launcher
// says there that the main program is loading and runs its spot along the two lines; the main
// program's start-up, when it waits for a key over the picture, asks for the key there instead.
#pragma once

#include <cstdint>

namespace quillon::util {

inline constexpr uint8_t kWaitingColour = 0x2E;  // yellow on green
// The box's two lines of text (1-based rows and columns).
inline constexpr int kWaitingTop = 16, kWaitingBottom = 17;
inline constexpr int kWaitingLeft = 46, kWaitingRight = 66;

}  // namespace quillon::util

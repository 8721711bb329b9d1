// The sample screens of the colour page: one sample for each of the thirteen colour items, each
// drawn in the item's colour.
#pragma once

#include <cstdint>

namespace quillon::frame {

inline constexpr int kColourItems = 13;

// The AttributeTable entry that item 1..13 changes: entries 1..12, and 14 for item 13 (entry 13
// is on no screen).
uint8_t& ItemColour(int item);
// Draws the sample of the item in its colour as it is now; nothing while ExitRequested is set.
void DrawColourSample(int item);

}  // namespace quillon::frame

/*
 * Picks the default colour set from the low byte of the video mode and reads current colours from
 * the 1-based AttributeTable.
 */
#include "ui/colours.h"

#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::ui {

namespace {
constexpr int kMonochromeMode = 7;
}  // namespace

bool MonochromeScreen() {
  return (screen.VideoMode & 0xFF) == kMonochromeMode;
}

const ColourTable& DefaultColours() {
  return MonochromeScreen() ? kMonochromeDefaults : kColourDefaults;
}

uint8_t Colour(int n) {
  return state.AttributeTable[n - 1];
}

}  // namespace quillon::ui

#include "ui/colours.h"

#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::ui {

const ColourTable& DefaultColours() {
  return (screen.VideoMode & 0xFF) == 7 ? kMonochromeDefaults : kColourDefaults;
}

uint8_t Colour(int n) {
  return state.AttributeTable[n - 1];
}

}  // namespace quillon::ui

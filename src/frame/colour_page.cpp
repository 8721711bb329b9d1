// The colour page of Quillon setup: the user picks an element on the sample screens (the one
// picked blinks) and changes its colour, which every screen uses at once.
#include <algorithm>
#include <iterator>

#include "frame/colour_samples.h"
#include "frame/setup.h"
#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::frame {
namespace {

namespace scan = platform::scan;

constexpr uint8_t kBlink = 0x80;
constexpr uint8_t kIntensity = 0x08;
constexpr uint8_t kForeground = 0x07;
constexpr uint8_t kBackground = 0x70;
// Monochrome screens step through this fixed attribute cycle instead of changing bits.
constexpr uint8_t kMonochromeCycle[] = {0x01, 0x09, 0x70, 0x07, 0x0F};
// The item selected when the page opens.
constexpr int kFirstItem = 2;

// Bits of mask stepped one up or down round their range, the other bits kept.
uint8_t StepBits(uint8_t attribute, uint8_t mask, int shift, bool up) {
  // For attribute 0x1E with the background mask 0x70 and shift 4, stepping up turns value 1 into 2
  // and gives 0x2E; stepping down from 0 adds 7 and wraps to 7.
  int value = (attribute & mask) >> shift;
  value = (value + (up ? 1 : 7)) & 7;
  return static_cast<uint8_t>((attribute & ~mask) | (value << shift));
}

void ChangeItem(int item, uint8_t newColour) {
  ItemColour(item) = newColour;
  DrawColourSample(item);
}

// Reads a key while the item's sample blinks (the normal colour's sample does not).
uint8_t ReadKeyOn(int item) {
  // Item 1 never blinks; for the others the blink bit is toggled before and after the key, so the
  // stored colour ends as it began.
  if (item == 1) return ui::GetKey();
  ChangeItem(item, ItemColour(item) ^ kBlink);
  uint8_t key = ui::GetKey();
  ChangeItem(item, ItemColour(item) ^ kBlink);
  return key;
}

}  // namespace

uint8_t ChangeColour(uint8_t attribute, ColourChange change, bool monochrome) {
  bool up = change == ColourChange::NextForeground || change == ColourChange::NextBackground;
  if (monochrome) {
    const uint8_t* end = std::end(kMonochromeCycle);
    const uint8_t* at = std::find(std::begin(kMonochromeCycle), end, attribute);
    // An attribute outside the cycle comes back unchanged.
    if (at == end) return attribute;
    auto index = static_cast<size_t>(at - std::begin(kMonochromeCycle));
    size_t count = std::size(kMonochromeCycle);
    // Adding count - 1 steps back without going below zero: with 5 entries, index 0 going down
    // gives index 4.
    return kMonochromeCycle[(index + (up ? 1 : count - 1)) % count];
  }
  bool foreground =
      change == ColourChange::NextForeground || change == ColourChange::PreviousForeground;
  // The intensity and blink bits lie outside both masks, so the arrow keys keep them.
  return foreground ? StepBits(attribute, kForeground, 0, up)
                    : StepBits(attribute, kBackground, 4, up);
}

uint8_t ColourPage() {
  ui::ClearScreenWithBanner();
  for (int item = 1; item <= kColourItems; ++item) DrawColourSample(item);
  const bool monochrome = ui::MonochromeScreen();
  int item = kFirstItem;
  for (;;) {
    ui::state.HelpTopic = "Color Configuration";
    ui::state.HelpItem = 0;
    uint8_t key = ReadKeyOn(item);
    if (key == ui::kEsc) return key;
    if (key != 0) {
      if ((key == 'I' || key == 'i') && !monochrome)
        ChangeItem(item, ItemColour(item) ^ kIntensity);
      continue;
    }
    // A zero key was an extended key whose scan code follows.
    uint8_t code = ui::ReadKeyCode();
    ColourChange change;
    switch (code) {
      case scan::kPgUp:
      case scan::kPgDn:
        // PgUp and PgDn leave the page and return their scan code, as Esc returns itself.
        return code;
      case scan::kUp:
        // Up and Down wrap round the items 1 to kColourItems.
        item = item > 1 ? item - 1 : kColourItems;
        continue;
      case scan::kDown:
        item = item < kColourItems ? item + 1 : 1;
        continue;
      case scan::kLeft:
        change = ColourChange::PreviousForeground;
        break;
      case scan::kRight:
        change = ColourChange::NextForeground;
        break;
      case scan::kCtrlLeft:
        change = ColourChange::PreviousBackground;
        break;
      case scan::kCtrlRight:
        change = ColourChange::NextBackground;
        break;
      default:
        continue;
    }
    // The changed colour goes straight into the shared attribute table, and its sample is redrawn.
    ChangeItem(item, ChangeColour(ItemColour(item), change, monochrome));
  }
}

}  // namespace quillon::frame

// The colours of every screen: the 14 entries of AttributeTable and the two default sets, one
// for monochrome screens (mode 7) and one for colour screens.
#pragma once

#include <array>
#include <cstdint>

namespace quillon::ui {

using ColourTable = std::array<uint8_t, 14>;

// Entries of AttributeTable (1-based, as the screens number them).
inline constexpr int kNormalColour = 1;   // normal text, the background windows are cleared to
inline constexpr int kBannerColour = 2;   // banner line and status text
inline constexpr int kFrameColour = 3;    // box frames
inline constexpr int kTitleColour = 4;    // menu titles and the "Command [ ]" prompt
inline constexpr int kHeadingColour = 5;  // section headings
inline constexpr int kKeyColour = 6;      // option keys
inline constexpr int kLabelColour = 7;    // option labels and option marks
inline constexpr int kTextColour = 8;     // running text: terminal, editor, message boxes
inline constexpr int kFormLabelColour = 9;
inline constexpr int kFormValueColour = 10;
inline constexpr int kListColour = 11;
inline constexpr int kSelectedColour = 12;
inline constexpr int kScriptEchoColour = 14;

inline constexpr ColourTable kMonochromeDefaults = {0x07, 0x70, 0x07, 0x0F, 0x09, 0x0F, 0x07,
                                                    0x07, 0x07, 0x0F, 0x07, 0x70, 0x0F, 0x0F};
inline constexpr ColourTable kColourDefaults = {0x07, 0x4F, 0x09, 0x0E, 0x1F, 0x0B, 0x0A,
                                                0x03, 0x0B, 0x0A, 0x06, 0x1F, 0x02, 0x04};

// The screen is monochrome (mode 7), which takes the monochrome colour set.
bool MonochromeScreen();
// The default set for the screen in use.
const ColourTable& DefaultColours();

// Entry n (1..14) of AttributeTable.
uint8_t Colour(int n);

}  // namespace quillon::ui

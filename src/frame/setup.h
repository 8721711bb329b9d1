// Quillon setup (F5 on the main menu): the configuration page, a form with every setting and
// the commands that create, delete and switch configuration sets, and the colour page, where
// the colour of each screen element is chosen on sample screens. PgUp and PgDn move between
// the pages, Esc goes back. Both work on the live settings: changes take effect at once and are
// written to QUILLON.CFG when the program ends.
#pragma once

#include <cstdint>

namespace quillon::frame {

void Setup();

// Each page returns the key that left it: Esc, or the scan code of PgUp or PgDn.
uint8_t ConfigurationPage();
uint8_t ColourPage();
// Draws the configuration page with the values of the current set.
void ShowConfigurationPage();

// The changes the colour page makes to an attribute.
enum class ColourChange { PreviousForeground, NextForeground, PreviousBackground, NextBackground };
// On a colour screen the foreground (bits 0..2) or the background (bits 4..6) steps round 0..7
// and the other bits stay; on a monochrome screen the attribute steps through the cycle
// 01h, 09h, 70h, 07h, 0Fh (the background changes act like the foreground ones), and an
// attribute outside the cycle stays.
uint8_t ChangeColour(uint8_t attribute, ColourChange change, bool monochrome);

}  // namespace quillon::frame

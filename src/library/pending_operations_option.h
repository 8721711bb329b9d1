// Option O of both section menus of a GuildHouse, "Perform pending operations", with its three
// sub-options marked when the GuildHouse has something waiting for each.
#pragma once

namespace quillon::library {

// Draws the option and its sub-options at the menu's cursor, their marks in the margin.
void DrawPendingOperationsOption();

}  // namespace quillon::library

// Key/label help at the bottom of the screen (filled column by column) and on row 2.
#pragma once

#include <string>

namespace quillon::ui {

// Clears the last rows of the screen for key help; nothing is drawn while ExitRequested is set.
void BeginBottomHelp(int rows);
void BottomHelpItem(const std::string& key, const std::string& label);

void BeginTopHelpLine();
// Writes the pair on row 2 without moving the caller's cursor or window.
void TopHelpItem(const std::string& key, const std::string& label);

}  // namespace quillon::ui

// The category chooser used before a new topic is written: the known categories of the
// current GuildHouse in a window, and the question "Which Category?".
#pragma once

#include <cstdint>

namespace quillon::board {

// True with the number when the user confirmed one with Enter; false on Esc. Ctrl-U refreshes
// the category names from the service first.
bool ChooseCategory(int16_t& category);

}  // namespace quillon::board

// Tells the user that a work file of the bulletin board was damaged and what was left out of
// it: during an on-line operation as a note in its window (and so in an unattended run's log),
// otherwise in a message box.
#pragma once

#include <string>

namespace quillon::board {

// Nothing when `problem` is empty. `online`: an on-line operation is showing its window.
void ShowDamagedFile(const std::string& name, const std::string& problem, bool online);

}  // namespace quillon::board

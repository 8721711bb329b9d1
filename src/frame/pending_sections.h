// Sections of the program that the main menu reaches but that this version does not have yet.
// Each stands in for its subsystem's operation: it says so in a message box and returns with
// NavigationCode 0. Each is replaced by the real operation when its subsystem is built.
#pragma once

namespace quillon::frame {

// Operations started from the main menu.
void RunAutomaticPassOne();
void RunAutomaticPassTwo();

}  // namespace quillon::frame

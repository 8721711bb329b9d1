// The Software Library menu of a GuildHouse: the check for new files, the choice of files to
// download or browse, uploads and searches to prepare, the pending operations, the log-on to
// the library or the real-time conference, and the moves to the other GuildHouses, sections
// and menus.
#pragma once

#include <functional>

namespace quillon::library {

// Operations of the program frame the menu starts, installed at start-up.
struct LibraryMenuHooks {
  // Automatic pass 2 (key 2).
  std::function<void()> RunAutomaticPassTwo;
};

extern LibraryMenuHooks menuHooks;

// The menu loop for CurrentGuildHouse; returns with NavigationCode set by a command, or 0
// after Esc.
void SoftwareLibraryMenu();

}  // namespace quillon::library

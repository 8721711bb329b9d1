// Sections of the program that the main menu reaches but that this version does not have yet.
// Each stands in for its subsystem's operation: it says so in a message box and returns with
// NavigationCode 0. Each is replaced by the real operation when its subsystem is built.
//
// Until its menu exists, the Bulletin Board section opens the off-line reader on the
// GuildHouse's messages when their message file exists.
#pragma once

namespace quillon::frame {

// The menus of the dispatch loop and the section menus of a GuildHouse.
void BulletinBoardMenu();
void SoftwareLibraryMenu();

// Operations started from the main menu.
void RunAutomaticPassOne();
void RunAutomaticPassTwo();

}  // namespace quillon::frame

// Sections of the program that the main menu reaches but that this version does not have yet.
// Each stands in for its subsystem's operation: it says so in a message box and returns with
// NavigationCode 0. Each is replaced by the real operation when its subsystem is built.
//
// Until their menus exist, the Bulletin Board and Mail sections open the off-line reader on the
// GuildHouse's messages and on the mail when their message file exists; the Bulletin Board
// section then goes on to the GuildHouse's Software Library menu.
#pragma once

namespace quillon::frame {

// The menus of the dispatch loop and the section menus of a GuildHouse.
void BulletinBoardMenu();
void SoftwareLibraryMenu();
void MailMenu();

// Operations started from the main menu.
void RunAutomaticPassOne();
void RunAutomaticPassTwo();

}  // namespace quillon::frame

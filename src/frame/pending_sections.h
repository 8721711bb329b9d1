// Sections of the program that the main menu reaches but that this version does not have yet.
// Each stands in for its subsystem's operation: it says so in a message box and returns with
// NavigationCode 0. Each is replaced by the real operation when its subsystem is built.
//
// Until its menu exists, the Mail section opens the off-line reader on the mail when its message
// file exists.
#pragma once

namespace quillon::frame {

// The Mail section.
void MailMenu();

// Operations started from the main menu.
void RunAutomaticPassOne();
void RunAutomaticPassTwo();

}  // namespace quillon::frame

// OV Mail on line: bringing the call to the mail commands or to the upload of a letter with a
// file, and reading the waiting mail into the mail message base with the files that came
// attached to the letters.
#pragma once

namespace quillon::mail {

// The mail page of the service and the choices the mail work uses.
inline constexpr const char* kMailPage = "200";

// Brings the call to the mail command prompt (a line beginning "Com").
bool EnterMailCommands();
// Brings the call to the upload of a letter with a file (choice 11 of the mail page).
bool EnterFileLetterUpload();

// Reads the waiting mail into MAIL.MSG / MAIL.KEY and, with AutoXmodem, downloads the files
// attached to the letters from the file queue. On line, with the on-line screen shown.
void ReadMailOnline();

// Lets the log-off and terminal mode read the waiting mail.
void InstallMailHooks();

}  // namespace quillon::mail

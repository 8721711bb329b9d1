// "Check library for new files": the service's file listing of the current GuildHouse, read
// newest first until a file the database knows or one older than the GuildHouse's "Last file
// date"; the new files are appended to <WorkFileBase>.DBF, placed in the order index behind
// the known ones, and listed in a fresh file mark list (<WorkFileBase>.FMK) for the user to
// mark.
#pragma once

namespace quillon::library {

// The service's word that ends a listing, and the text the listing page shows before it.
inline constexpr const char* kListingEndWord = "End";
inline constexpr const char* kListingHeading = "Librar";

// The check; the on-line operation has begun (it goes to the page, logging on if needed).
void CheckLibraryForNewFiles();
// Menu key D: the check as a whole call, then the log-off. After an abort the user lands in
// terminal mode; a damaged work file is reported once the call is over.
void LibraryCheckCommand();

}  // namespace quillon::library

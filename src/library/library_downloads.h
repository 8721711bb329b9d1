// The marked-file downloads of a GuildHouse's pending operations: every file of the file mark
// list marked "DOWNLOAD" is fetched from the library's download choice (page p + 1, choice 6)
// by XMODEM, or captured when the service sends it as 7-bit text; every file marked "BROWSE"
// has its description block captured into <WorkFileBase>.BRO / .BKY for the off-line reader.
//
// A file received goes to a temporary name beside its destination and takes the name only when
// whole. A mark is reset to "KEEP" once its file has arrived (or the service does not know the
// file); a failed transfer keeps it for the next visit.
#pragma once

namespace quillon::library {

// One step of the visit: the call is up, the on-line screen shown. `continueVisit` is the
// visit's flag: cleared when a command or page change failed, which skips the later steps.
void DownloadMarkedFiles(bool& continueVisit);

}  // namespace quillon::library

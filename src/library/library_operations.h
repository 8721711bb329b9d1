// The Software Library steps of a GuildHouse visit, in their order: the marked-file downloads,
// the searches, the uploads. Each runs only while the visit goes on and nothing aborted.
#pragma once

namespace quillon::library {

// The steps, on line; `continueVisit` is the visit's flag (see DownloadMarkedFiles).
void PerformLibraryOperations(bool& continueVisit);

}  // namespace quillon::library

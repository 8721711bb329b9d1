// The Software Library steps of a GuildHouse visit, in their order: the marked-file downloads,
// the searches, the uploads. Each runs only while the visit goes on and nothing aborted.
#pragma once

namespace quillon::library {

// The steps, on line; `continueVisit` is the visit's flag (see DownloadMarkedFiles).
void PerformLibraryOperations(bool& continueVisit);

// The steps as a call of their own: on line, the steps, the log-off. After an abort the user
// lands in terminal mode with the call as it stands.
void RunLibraryOperationsCommand();

}  // namespace quillon::library

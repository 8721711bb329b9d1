// The library searches waiting in the outgoing items: each is run at the library's search
// choice (page p + 1, choice 3) with its keywords, uploader and days back, and the files found
// become the new file mark list, as free-form entries marked "KEEP" (FileMarkOrigin 'S').
// The list is replaced whenever this step runs, so it holds only search results.
#pragma once

namespace quillon::library {

// One step of the visit; see DownloadMarkedFiles for `continueVisit`.
void SearchLibrary(bool& continueVisit);

}  // namespace quillon::library

/*
 * Runs the three library steps in order. Each checks the visit flag and the abort first, so a step
 * that clears either one skips the rest.
 */
#include "library/library_operations.h"

#include "comm/session_state.h"
#include "library/library_downloads.h"
#include "library/library_search.h"
#include "library/library_uploads.h"

namespace quillon::library {

using comm::session;

void PerformLibraryOperations(bool& continueVisit) {
  if (continueVisit && !session.Aborted) DownloadMarkedFiles(continueVisit);
  if (continueVisit && !session.Aborted) SearchLibrary(continueVisit);
  if (continueVisit && !session.Aborted) SendUploads(continueVisit);
}

}  // namespace quillon::library

#include "library/library_operations.h"

#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "library/library_downloads.h"
#include "library/library_search.h"
#include "settings/program_state.h"

namespace quillon::library {

using comm::session;

void PerformLibraryOperations(bool& continueVisit) {
  if (continueVisit && !session.Aborted) DownloadMarkedFiles(continueVisit);
  if (continueVisit && !session.Aborted) SearchLibrary(continueVisit);
}

void RunLibraryOperationsCommand() {
  session.Aborted = false;
  comm::BeginOnlineScreen();
  bool continueVisit = true;
  PerformLibraryOperations(continueVisit);
  if (!session.Aborted && comm::CarrierDetect() && !comm::LogOff()) session.Aborted = true;
  comm::EndOnlineScreen();
  if (session.Aborted) settings::state.NavigationCode = settings::kToTerminalMode;
}

}  // namespace quillon::library

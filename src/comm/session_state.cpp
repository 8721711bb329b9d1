/*
 * Holds the single session state and capture files, and resets them together.
 */
#include "comm/session_state.h"

namespace quillon::comm {

SessionState session;
CaptureFiles captures;

void InitialiseSession() {
  session = SessionState{};
  captures.CaptureFile.Close();
  captures.BannerFile.Close();
  captures.ListCapture.Close();
  captures.LibraryCapture.Close();
}

}  // namespace quillon::comm

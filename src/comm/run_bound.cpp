/*
 * Keeps a run's bound on received bytes and ends the run once the bound is passed.
 */
#include "comm/run_bound.h"

#include <string>

#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "platform/platform.h"
#include "settings/size_limits.h"

namespace quillon::comm {

void SetRunBound(int64_t megabytes) {
  session.RunBound = megabytes;
  // The bound counts only bytes taken after this call.
  session.RunBoundFrom = serial.BytesReceived;
}

void CheckRunBound() {
  const int64_t bound = session.RunBound;
  if (bound <= 0 || serial.BytesReceived - session.RunBoundFrom <= bound * settings::kMegabyte) {
    return;
  }
  // Cleared first, so the note and the end request come only once.
  session.RunBound = 0;
  ShowOnlineNote("This run has received more than " + std::to_string(bound) + " MB (" +
                 settings::kRunLimitVariable + "): it ends here.");
  platform::Current().RequestEnd();
}

}  // namespace quillon::comm

#include "comm/leave_call.h"

#include "comm/call_meter.h"
#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "platform/platform.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"

namespace quillon::comm {

bool ConfirmExitDuringCall() {
  if (!CarrierDetect() || platform::Current().EndRequested()) return true;
  return ui::AskYesNo(kCallInProgress);
}

bool EndCallAtExit() {
  bool loggedOff = true;
  if (CarrierDetect()) {
    // The screens have unwound; the log-off's waits read keys again (Esc hangs up at once, and
    // an end asked for from outside gives Esc).
    ui::state.ExitRequested = false;
    session.Aborted = false;
    session.StayOnline = false;
    BeginOnlineScreen();
    ui::ShowStatus("Logging off");
    loggedOff = LogOff();
    if (!loggedOff) HangUp();
    EndOnlineScreen();
  }
  StopCallMeter();
  return loggedOff;
}

}  // namespace quillon::comm

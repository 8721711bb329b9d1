// Going on line and to a page of the service, and logging off: the modem dialogue, the log-on
// with the user number and password, page changes on an established call, "BYE".
#pragma once

#include <string>

namespace quillon::comm {

// The log-on gives up after this many refusals of the user ID and password in one call, and
// after this many calls in a row that end before the service accepts them: a wrong password in
// the configuration must not keep the modem dialling.
inline constexpr int kMaxRefusals = 3;
inline constexpr int kMaxFailedLogOnCalls = 3;
inline constexpr const char* kLogOnRefused =
    "Orvia refused your user ID and password three times. Please check them in the Quillon "
    "setup (F5).";
inline constexpr const char* kLogOnCallsFailed =
    "Three calls in a row ended before Orvia accepted the log-on. Please check your user ID "
    "and password in the Quillon setup (F5).";
inline constexpr const char* kNoConnection = "No connection with Orvia: giving up.";
inline constexpr const char* kSingleCallLost = "The call to Orvia was lost. The pass ends here.";

// Sends a modem command (caret notation) and the configured terminator, with the pauses the
// modem needs to answer each.
void SendModemCommand(const std::string& command);
// Brings the call to the page (dialling and logging on first when no call is up); keeps trying
// until it succeeds, the user presses Esc, or the log-on limits above (or the session's
// ConnectAttemptLimit) are reached, which show their message, hang up and set Aborted.
// A lost single call (session.SingleCall) sets Aborted at once instead of calling again.
bool GoToPage(const std::string& page);
// True, with Aborted set and a note in the on-line window, when the single call of a running pass
// was up and its carrier is gone.
bool SingleCallLost();
bool LogOn();
// Reads waiting mail, says goodbye and hangs up unless the user asked to stay on line; true
// when the call ended, stays up by request, or was already down (but not when it was lost while
// the waiting mail was read).
bool LogOff();
// At start-up (on the long screen when that is in use): the on-line screen, and the modem
// reset when "/MR" asks for it only then.
void SessionStartUp();
// At start-up: the receive ring filled with blanks, the port opened with the configured port
// and speed.
void OpenLine();
// After the port or the speed was changed: the port opened again with the configured values.
// What was received stays in the ring, and a call that is up stays up.
void ReopenLine();

}  // namespace quillon::comm

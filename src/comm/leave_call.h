// Leaving the program while a call is up: the question before the run ends on the user's
// request, and the end of the call at exit, logged off (or hung up) and recorded in the
// billing file.
#pragma once

namespace quillon::comm {

inline constexpr const char* kCallInProgress = "A call is in progress. Log off and exit?";

// Whether the program may end now: true without a call, and when the end was asked for from
// outside (the terminal closed, a signal); otherwise the user answers the question.
bool ConfirmExitDuringCall();

// At exit: a call still up is logged off, or hung up when the service does not sign off or the
// end was asked for from outside; the call's billing record is written in every case. True
// when no call was up or the service signed it off.
bool EndCallAtExit();

}  // namespace quillon::comm

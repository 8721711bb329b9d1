// The screen of the real-time conference: the received text above a separator line, the
// three-line input area below it, the status line at the bottom.
#pragma once

#include <functional>

namespace quillon::comm {

// Rows of the conference layout for the screen in use.
int ConferenceBottomRow();  // the last row of received text
int SeparatorRow();
int InputTopRow();
int InputBottomRow();

// Switches the conference layout on or off (F6), with the echo and blank-line switches that
// suit each style.
void ToggleRtcMode();

// Runs `work` in the conference's text window at the on-line cursor, then stores the cursor it
// left into OnlineCursorRow/OnlineCursorColumn and gives the caller its window and cursor back.
void InConferenceWindow(const std::function<void()>& work);

// The idle routine of the input area: shows received text above it while the user types.
void ShowIncomingInConference();

}  // namespace quillon::comm

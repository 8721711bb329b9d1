// The frame of the on-line screen: banner with clock and cost on row 1, key help on row 2, the
// on-line window in between, the status line at the bottom. The screen is kept between on-line
// operations, so each one comes back to the window as the last one left it.
#pragma once

#include <string>

#include "ui/windows.h"

namespace quillon::comm {

extern ui::ScreenBuffer OnlineScreen;

void BeginOnlineScreen();
void EndOnlineScreen();
void DrawFreshOnlineScreen();
// Clears the on-line window in colour 8.
void ClearOnlineWindow();
// A note of the program's own in the on-line window, on a line of its own in brackets, so that
// it is not taken for the service's text.
void ShowOnlineNote(const std::string& text);
// A step of an on-line operation that failed, its work left for the next call: its note in the
// on-line window, counted in session.FailedSteps, so that a pass does not report it as done.
void NoteFailedStep(const std::string& text);

}  // namespace quillon::comm

// The problems an operation noted with the library's work files (NoteProblem), shown to the
// user where the operation runs.
#pragma once

namespace quillon::library {

// Each problem in a message box of its own.
void ShowNotices();
// Each problem as a note in the on-line window (and so in an unattended run's log).
void ShowNoticesOnline();

}  // namespace quillon::library

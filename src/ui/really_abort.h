// The question "Really abort?" of the editing screens, before what was typed is thrown away.
#pragma once

namespace quillon::ui {

// True on "Y", false on "N"; an exit request does not answer it.
bool ReallyAbort();

}  // namespace quillon::ui

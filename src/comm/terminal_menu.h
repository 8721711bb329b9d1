// The Terminal menu: terminal mode, the plain log-on, log-off, hang-up, ASCII capture, sending a
// text file, and XMODEM transfers both ways.
#pragma once

namespace quillon::comm {

// The screen of NavigationCode -2; returns with NavigationCode set to where the user goes next.
void TerminalMenu();

}  // namespace quillon::comm

// The status line at the bottom of the screen (carrier, DTR, the session switches, the ASCII
// capture, flow control) and the watch on the line while the user sits in a menu.
#pragma once

namespace quillon::comm {

void UpdateStatusLine();
// Hangs up when the carrier has gone since the status line was drawn, and redraws it when the
// carrier or DTR changed.
void CheckLineStatus();
// Watches the line until a key is waiting or the program is to end; every menu waits here.
void WaitKeyWithStatus();

// Shows a file error on row 1 ("IO:" code "/" where ".") with a short tone; nothing when
// result is 0.
void ReportIoError(int result, int where);

}  // namespace quillon::comm

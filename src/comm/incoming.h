// Received characters, one at a time: flow control, the on-line window, the current line, and
// at each line's end the capture files, the announcements and the notices.
#pragma once

namespace quillon::comm {

// Processes one waiting received byte; does nothing when none is waiting.
void ProcessIncomingChar();
// The work at the end of a line, run when the character after a CR is about to be processed.
void LineCompleted();

}  // namespace quillon::comm

// Received characters, one at a time: flow control, the on-line window, the current line, and
// at each line's end the capture files, the announcements and the notices.
#pragma once

#include <cstddef>
#include <string>

namespace quillon::comm {

// What is shown in place of length characters of the user number and password while they are
// echoed: "SECRET", a middle dot, "SECRET", ...
std::string MaskText(size_t length);

// Processes one waiting received byte; does nothing when none is waiting.
void ProcessIncomingChar();
// The work at the end of a line, run when the character after a CR is about to be processed.
void LineCompleted();

}  // namespace quillon::comm

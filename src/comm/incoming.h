// Received characters, one at a time: flow control, the on-line window, the current line, and
// at each line's end the capture files, the announcements and the notices.
#pragma once

#include <cstddef>
#include <string>

namespace quillon::comm {

// What is shown in place of length characters of the user number and password while they are
// echoed: "SECRET", a middle dot, "SECRET", ...
std::string MaskText(size_t length);

// Received characters a loop takes before it looks at the keyboard again: a key waits at most
// that long, and a burst costs one keyboard poll per batch, not one per character.
constexpr int kCharactersBetweenKeys = 64;

// Processes one waiting received byte; does nothing when none is waiting.
void ProcessIncomingChar();
// The work at the end of a line, run when the character after a CR is about to be processed.
void LineCompleted();

}  // namespace quillon::comm

// The DOS shell of the Alt-F10 hot key: the command interpreter in the terminal, and the
// screen, the directory and the meter display as they were afterwards.
#pragma once

namespace quillon::util {

// Installs the Alt-F10 hook.
void InitialiseDosShell();
void DosShell();

}  // namespace quillon::util

// The key reader of every screen, through which the global hot keys work: F1 help, Alt-F8 the
// file reader, Alt-F9 exit, Alt-F10 the DOS shell.
#pragma once

#include <cstdint>

namespace quillon::ui {

// The next key with the hot keys handled: 0 for an extended key, whose scan code the caller then
// reads with ReadKeyCode; Esc at once while ExitRequested is set (Alt-F9 was pressed).
uint8_t GetKey();
// A key upper-cased: the small letters a to z become capitals, every other key stays.
uint8_t UpperCaseKey(uint8_t key);

}  // namespace quillon::ui

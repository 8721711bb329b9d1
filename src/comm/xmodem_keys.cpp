/*
 * Tells a transfer whether Esc was pressed, and takes at most one waiting key each call.
 */
#include "comm/xmodem_keys.h"

#include "ui/menu_screen.h"
#include "ui/screen.h"

namespace quillon::comm {

bool EscapePressed() {
  if (!ui::KeyWaiting()) return false;
  uint8_t key = ui::ReadKeyCode();
  // The scan code after a zero is read and dropped, so it never counts as a key of its own.
  if (key == 0) ui::ReadKeyCode();
  return key == ui::kEsc;
}

}  // namespace quillon::comm

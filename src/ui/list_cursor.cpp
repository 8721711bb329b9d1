/*
 * Maps the six movement scan codes onto the ListCursor the screen passes in; the returned flag
 * tells the caller whether the key was used.
 */
#include "ui/list_cursor.h"

#include "platform/keys.h"

namespace quillon::ui {

bool MoveListCursor(uint8_t scanCode, ListCursor& list) {
  namespace scan = platform::scan;
  switch (scanCode) {
    case scan::kUp:
      list.Up();
      return true;
    case scan::kDown:
      list.Down();
      return true;
    case scan::kPgUp:
      list.PageUp();
      return true;
    case scan::kPgDn:
      list.PageDown();
      return true;
    case scan::kCtrlPgUp:
      list.ToTop();
      return true;
    case scan::kCtrlPgDn:
      list.ToBottom();
      return true;
    default:
      return false;
  }
}

}  // namespace quillon::ui

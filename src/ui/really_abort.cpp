/*
 * Asks "Really abort?" in a small window and loops until Y or N is pressed, in either case.
 */
#include "ui/really_abort.h"

#include <cstdint>

#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace quillon::ui {

bool ReallyAbort() {
  WindowRecord window;
  OpenMenuWindow("Really abort?", window, state.MidRow - 2, 25, state.MidRow + 3, 56);
  NextLine();
  MenuOption("Y", "Yes");
  MenuOption("N", "No, continue editing");
  PlaceCommandCursor();
  uint8_t key = 0;
  while (key != 'Y' && key != 'N') {
    state.HelpTopic = "Really abort?";
    state.HelpItem = 0;
    // Cleared on every pass, so Alt-F9 cannot end the question; otherwise GetKey would return Esc
    // at once on every pass.
    state.ExitRequested = false;
    key = UpperCaseKey(GetKey());
    if (key == 0) ReadKeyCode();
  }
  CloseWindow(window);
  return key == 'Y';
}

}  // namespace quillon::ui

/*
 * Asks, in a window centred on MidRow, whether marks from another option may be overwritten, and
 * turns the Esc or Enter answer into the result.
 */
#include "ui/overwrite_marks.h"

#include <cstdint>

#include "ui/colours.h"
#include "ui/field_editors.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace quillon::ui {

bool AskToOverwriteMarks(const std::string& what, char origin, const std::string& helpTopic) {
  WindowRecord window;
  const int mid = state.MidRow;
  OpenMenuWindow("", window, mid - 4, 20, mid + 4, 60);
  WriteHere(Colour(kTextColour), what + " have already been marked");
  NextLine();
  WriteHere(Colour(kTextColour), std::string("with the \"") + origin + "\" option.");
  NextLine();
  NextLine();
  MenuOption("Esc", "Abort");
  MenuOption(kEnterKey, "Overwrite previous marks");
  PlaceCommandCursor();
  uint8_t key = 0;
  while (key != kEsc && key != kEnter) {
    // Set again before every key, so each GetKey sees this question's help topic.
    state.HelpTopic = helpTopic;
    state.HelpItem = 0;
    key = GetKey();
    // An extended key's scan code is read and dropped, so it is not taken for the next key.
    if (key == 0) ReadKeyCode();
  }
  CloseWindow(window);
  return key == kEnter;
}

}  // namespace quillon::ui

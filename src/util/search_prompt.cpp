/*
 * Opens a window around the screen's middle row, lets the user edit the search text in one field
 * of up to 39 characters, then closes the window before reporting whether to search.
 */
#include "util/search_prompt.h"

#include "ui/field_editors.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/windows.h"

namespace quillon::util {
namespace {

constexpr int kMaxSearchLength = 39;

}  // namespace

bool AskSearchString(std::string& text) {
  ui::WindowRecord window;
  ui::OpenWindow(window, ui::state.MidRow - 3, 5, ui::state.MidRow + 3, 75, true);
  // When no window opens there is no search, and the text is left as it was.
  if (!window.Open) return false;
  ui::FormLabel("Search string:", text);
  const int field = ui::state.FieldCount;
  ui::NextLine();
  ui::MenuOption("   Esc", "Exit without searching");
  ui::MenuOption("Ctrl-S", "Begin search");
  ui::state.HelpTopic = "Search string";
  // Item 0 selects the topic's own help page rather than one of its children.
  ui::state.HelpItem = 0;
  uint8_t key = 0;
  while (key == 0) {
    key = ui::EditText(field, text, kMaxSearchLength,
                       ui::KeySet{ui::kEsc, ui::kCtrlS, ui::kCtrlA, ui::kEnter}, ui::KeySet{});
  }
  ui::CloseWindow(window);
  return key == ui::kCtrlS || key == ui::kEnter;
}

}  // namespace quillon::util

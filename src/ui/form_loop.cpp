/*
 * Drives a form by calling the caller's field editor in turn. It moves between fields on Up, Down
 * and Enter, and returns on any other nonzero key.
 */
#include "ui/form_loop.h"

#include "platform/keys.h"
#include "ui/field_editors.h"
#include "ui/menu_state.h"

namespace quillon::ui {

uint8_t RunFormLoop(const std::string& helpTopic, int fieldCount, int& field,
                    const std::function<uint8_t(int field)>& editField) {
  // The fixed topic is wrapped in a function that ignores the field number.
  return RunFormLoop([&](int) { return helpTopic; }, fieldCount, field, editField);
}

uint8_t RunFormLoop(const std::function<std::string(int field)>& helpTopic, int fieldCount,
                    int& field, const std::function<uint8_t(int field)>& editField) {
  for (;;) {
    state.HelpTopic = helpTopic(field);
    state.HelpItem = field;
    uint8_t key = editField(field);
    if (key == platform::scan::kUp) {
      // Both directions wrap: with 5 fields, Up from field 1 goes to 5 and Down from 5 goes to 1.
      field = field > 1 ? field - 1 : fieldCount;
    } else if (key == platform::scan::kDown || key == kEnter) {
      field = field < fieldCount ? field + 1 : 1;
    } else if (key != 0) {
      return key;
    }
  }
}

}  // namespace quillon::ui

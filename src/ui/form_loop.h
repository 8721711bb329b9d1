// The loop of the input forms: field after field with the one-line editors.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quillon::ui {

// Runs fields 1..fieldCount from field: each turn sets HelpTopic and HelpItem (the field
// number) and calls editField, which edits that field with kFormExitKeys and
// kFormExitScanCodes and returns the ending key. Up moves to the previous field, Down and
// Enter to the next (wrapping round), 0 stays. Any other key (Esc, Ctrl-S, Ctrl-A) ends the
// loop and is returned, with field the field it ended in: what it means is the form's.
uint8_t RunFormLoop(const std::string& helpTopic, int fieldCount, int& field,
                    const std::function<uint8_t(int field)>& editField);
// The same, for a form whose help topic depends on the field.
uint8_t RunFormLoop(const std::function<std::string(int field)>& helpTopic, int fieldCount,
                    int& field, const std::function<uint8_t(int field)>& editField);

}  // namespace quillon::ui

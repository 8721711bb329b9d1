// What each editing key does.
#pragma once

#include <cstdint>

#include "editor/text_editor.h"

namespace quillon::editor {

inline constexpr uint8_t kCtrlK = 11;  // prefix of the block keys
inline constexpr uint8_t kCtrlQ = 17;  // prefix of the quick-movement keys

// An extended key by its scan code.
void PerformExtendedKey(TextEditor& editor, uint8_t scan);
// A character key (the prefixes are handled by the caller).
void PerformCharKey(TextEditor& editor, uint8_t key);
// The upper-cased key after Ctrl-Q.
void PerformQuickKey(TextEditor& editor, uint8_t key);

}  // namespace quillon::editor

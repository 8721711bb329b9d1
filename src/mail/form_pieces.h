// The pieces the composition forms share: the quote window over the message answered, the
// editor's procedures, the help area at the bottom.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_window.h"

namespace quillon::mail {

inline constexpr uint8_t kCtrlE = 5;
inline constexpr uint8_t kCtrlL = 12;
inline constexpr uint8_t kCtrlP = 16;
inline constexpr uint8_t kCtrlW = 23;
inline constexpr int kEditorColour = 8;

// Whether a message is in view to be quoted (CurrentMessageStart not 0).
bool MessageInView();
// Rows 2..6 with the message from its first line, and the rule with the scroll keys on row 7.
void DrawQuoteWindow();
// F5 (back) and F6 or F9 (on): scrolls the quote window by one line when a message is in view;
// the cursor and the colour are kept. True when the key was one of them.
bool ScrollQuoteWindow(uint8_t scanCode);
// The scan codes of the scroll keys.
editor::KeySet QuoteScrollKeys();

// The file-name and key procedures the forms hand to the editor.
editor::EditProcs FormEditProcs();

// The editor's window with the text, in the editor colour, framed by a box one row and column
// outside it.
void FrameEditWindow(editor::EditorText& text, int top, int bottom);

// The key that ends a text of more lines than allowed: the user is told and stays.
bool TooManyLines(const editor::EditorText& text, size_t maxLines, const std::string& what);

}  // namespace quillon::mail

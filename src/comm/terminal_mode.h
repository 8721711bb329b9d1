// Terminal mode: the user talks to the service directly, either key by key (plain) or, for the
// real-time conference, a message at a time from a three-line input area.
#pragma once

#include "editor/editor_text.h"

namespace quillon::comm {

// The screen of NavigationCode -3; leaving it with Esc shows the Terminal menu.
void TerminalMode();

// Enter in the input area: the lines up to the first empty one joined into one message and a CR.
void SendAsOneLine(const editor::EditorText& text);
// Ctrl-S in the input area: each line its own line, a CR between them and none after the last.
void SendAsSeparateLines(const editor::EditorText& text);

}  // namespace quillon::comm

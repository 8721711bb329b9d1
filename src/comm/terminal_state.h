// The state of terminal mode: the literal-next switch, the greeting waiting to be loaded, and
// the text of the conference input area, which lives between the passes of the input loop.
#pragma once

#include "editor/editor_text.h"

namespace quillon::comm {

// The greeting's work file: first the captured room status, then the greeting text.
inline constexpr const char* kGreetingFile = "_TEMP_.$$$";
// The copy of the receive ring that look-back shows.
inline constexpr const char* kLookBackFile = "_LOOKBCK.TXT";

struct TerminalState {
  bool LiteralNext = false;    // the next key goes to the service unchanged (after Ctrl-O)
  bool GreetingReady = false;  // the greeting file is to be loaded into the input area
  editor::EditorText InputArea;
};

extern TerminalState terminal;

// Resets terminal mode's state and installs the editor's file-name and key hooks.
void InitialiseTerminal();

}  // namespace quillon::comm

/*
 * Holds terminal mode's shared state and resets it before installing the editor hooks.
 */
#include "comm/terminal_state.h"

#include "comm/editor_hooks.h"

namespace quillon::comm {

TerminalState terminal;

void InitialiseTerminal() {
  terminal.LiteralNext = false;
  terminal.GreetingReady = false;
  terminal.InputArea.Clear();
  InstallEditorHooks();
}

}  // namespace quillon::comm

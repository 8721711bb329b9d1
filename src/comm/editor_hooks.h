// The file-name and key procedures of every editor window: Ctrl-K R asks for an existing file
// through the file-name prompt, and keys are read through GetKey so that the hot keys work
// while the user edits.
#pragma once

namespace quillon::comm {

// Asks for an existing file into EditorFileName; leaves it empty when the user cancels.
void EditorFileNameHook();
// Reads a key with GetKey into EditorKey (0 for an extended key, whose scan code follows).
void EditorKeyHook();
// Installs both into the editor's state.
void InstallEditorHooks();

}  // namespace quillon::comm

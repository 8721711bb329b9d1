/*
 * Connects the editor's file-name and key requests to the program's own prompt and GetKey; the
 * answers go into fields of editorState.
 */
#include "comm/editor_hooks.h"

#include <string>

#include "editor/editor_state.h"
#include "ui/ask_file_name.h"
#include "ui/get_key.h"

namespace quillon::comm {

void EditorFileNameHook() {
  std::string name;
  editor::editorState.EditorFileName = ui::AskFileName(name, true, false) ? name : std::string();
}

void EditorKeyHook() {
  editor::editorState.EditorKey = static_cast<char>(ui::GetKey());
}

void InstallEditorHooks() {
  editor::editorState.FileNameHook = EditorFileNameHook;
  editor::editorState.KeyHook = EditorKeyHook;
}

}  // namespace quillon::comm

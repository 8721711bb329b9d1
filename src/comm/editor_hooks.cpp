#include "comm/editor_hooks.h"

#include <string>

#include "mail/editor_state.h"
#include "ui/ask_file_name.h"
#include "ui/get_key.h"

namespace quillon::comm {

void EditorFileNameHook() {
  std::string name;
  mail::editorState.EditorFileName = ui::AskFileName(name, true, false) ? name : std::string();
}

void EditorKeyHook() {
  mail::editorState.EditorKey = static_cast<char>(ui::GetKey());
}

void InstallEditorHooks() {
  mail::editorState.FileNameHook = EditorFileNameHook;
  mail::editorState.KeyHook = EditorKeyHook;
}

}  // namespace quillon::comm

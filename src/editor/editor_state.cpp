/*
 * Holds the single shared editor state; InitialiseEditor resets every field to its defaults.
 */
#include "editor/editor_state.h"

namespace quillon::editor {

EditorState editorState;

void InitialiseEditor() {
  editorState = EditorState{};
}

}  // namespace quillon::editor

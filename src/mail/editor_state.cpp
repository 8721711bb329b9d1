/*
 * Holds the one editor state and resets it to its default values.
 */
#include "mail/editor_state.h"

namespace quillon::mail {

EditorState editorState;

void InitialiseEditor() {
  editorState = EditorState{};
}

}  // namespace quillon::mail

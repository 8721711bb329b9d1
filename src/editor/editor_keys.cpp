/*
 * Maps keys to TextEditor actions in three tables: extended keys by scan code, character keys, and
 * the letters after Ctrl-Q. Printable characters 32 to 126 are typed, and every code not listed
 * does nothing. Ins and Ctrl-V flip the insert mode kept in editorState, which TypeChar reads.
 */
#include "editor/editor_keys.h"

#include "editor/editor_state.h"
#include "platform/keys.h"

namespace quillon::editor {

namespace scan = platform::scan;

namespace {

// The mode lives in the shared editorState, not in the editor passed in.
void ToggleInsertMode() {
  editorState.InsertMode = !editorState.InsertMode;
}

}  // namespace

void PerformExtendedKey(TextEditor& editor, uint8_t code) {
  switch (code) {
    case scan::kUp:
      editor.CursorUp();
      break;
    case scan::kDown:
      editor.CursorDown();
      break;
    case scan::kLeft:
      editor.CursorLeft();
      break;
    case scan::kRight:
      editor.CursorRight();
      break;
    case scan::kHome:
      editor.LineStart();
      break;
    case scan::kEnd:
      editor.LineEnd();
      break;
    case scan::kCtrlLeft:
      editor.WordLeft();
      break;
    case scan::kCtrlRight:
      editor.WordRight();
      break;
    case scan::kPgUp:
      editor.PageUp();
      break;
    case scan::kPgDn:
      editor.PageDown();
      break;
    case scan::kCtrlPgUp:
      editor.StartOfText();
      break;
    case scan::kCtrlPgDn:
      editor.EndOfText();
      break;
    case scan::kIns:
      ToggleInsertMode();
      break;
    case scan::kDel:
      editor.DeleteChar();
      break;
    default:
      break;
  }
}

void PerformCharKey(TextEditor& editor, uint8_t key) {
  // Printable ASCII is typed; every other code goes through the control-key table below.
  if (key >= 32 && key <= 126) {
    editor.TypeChar(static_cast<char>(key));
    return;
  }
  switch (key) {
    case 1:
      editor.WordLeft();
      break;  // Ctrl-A
    case 6:
      editor.WordRight();
      break;  // Ctrl-F
    case 19:
      editor.CursorLeft();
      break;  // Ctrl-S
    case 4:
      editor.CursorRight();
      break;  // Ctrl-D
    case 5:
      editor.CursorUp();
      break;  // Ctrl-E
    case 24:
      editor.CursorDown();
      break;  // Ctrl-X
    case 18:
      editor.PageUp();
      break;  // Ctrl-R
    case 3:
      editor.PageDown();
      break;  // Ctrl-C
    case 23:
      editor.ScrollDownAndUp();
      break;  // Ctrl-W
    case 26:
      editor.ScrollUpAndDown();
      break;  // Ctrl-Z
    case 7:
      editor.DeleteChar();
      break;  // Ctrl-G
    // Backspace, Tab and Enter arrive as their ASCII control codes 8, 9 and 13.
    case 8:
      editor.Backspace();
      break;
    case 9:
      editor.TypeTab();
      break;
    case 13:
      editor.BreakLine();
      break;
    case 14:
      editor.InsertParagraphAbove();
      break;  // Ctrl-N
    case 20:
      editor.DeleteWordRight();
      break;  // Ctrl-T
    // Code 127 deletes the word left of the cursor.
    case 127:
      editor.DeleteWordLeft();
      break;  // Ctrl-Backspace
    case 25:
      editor.DeleteLine();
      break;  // Ctrl-Y
    case 22:
      ToggleInsertMode();
      break;  // Ctrl-V
    default:
      break;
  }
}

void PerformQuickKey(TextEditor& editor, uint8_t key) {
  // Expects the letter already upper-cased; any other key does nothing.
  switch (key) {
    case 'S':
      editor.LineStart();
      break;
    case 'D':
      editor.LineEnd();
      break;
    case 'R':
      editor.StartOfText();
      break;
    case 'C':
      editor.EndOfText();
      break;
    case 'Y':
      editor.DeleteToLineEnd();
      break;
    default:
      break;
  }
}

}  // namespace quillon::editor

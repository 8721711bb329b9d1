// The editor's settings and the values its caller-supplied procedures hand back.
#pragma once

#include <functional>
#include <string>

#include "editor/editor_text.h"

namespace quillon::editor {

struct EditorState {
  bool InsertMode = true;       // insert (true) or overwrite
  bool HardLineBreaks = false;  // every loaded line starts a paragraph; Enter keeps indentation
  char EditorKey = 0;           // the key a caller's key procedure read
  std::string EditorFileName;   // the name a caller's file-name procedure chose ("" = cancelled)
  // The file-name and key procedures every editor window of the program hands to Edit; the
  // terminal installs them at start-up.
  std::function<void()> FileNameHook;
  std::function<void()> KeyHook;

  // The walk of BeginTextLines / NextTextLine.
  LineList::const_iterator walkLine;
  LineList::const_iterator walkEnd;
};

extern EditorState editorState;

void InitialiseEditor();

}  // namespace quillon::editor

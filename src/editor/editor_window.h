// The editor on the screen: the window a text is shown in, and the edit loop that reads keys
// until one of the caller's exit keys.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "editor/editor_text.h"

namespace quillon::editor {

// A set of character codes or of scan codes.
using KeySet = std::bitset<256>;
KeySet MakeKeySet(std::initializer_list<uint8_t> codes);

// The procedures a caller may hand to Edit; an empty one is not called.
struct EditProcs {
  std::function<void()> idle;      // called while no key is waiting
  std::function<void()> refresh;   // called once per key, before the cursor is placed
  std::function<void()> fileName;  // Ctrl-K R: leaves a name in EditorFileName ("" = cancel)
  std::function<void()> key;       // reads a key into EditorKey (0: the scan code follows)
};

// Stores the window and draws the text in it from topLine.
void SetEditWindow(EditorText& text, int top, int left, int bottom, int right, int colour);

// Lets the user edit until a character key in exitKeys or an extended key whose scan code is in
// exitScanCodes is pressed, and returns that character or scan code. Esc is returned once the
// exit of the program has been requested (Alt-F9).
uint8_t Edit(EditorText& text, const KeySet& exitKeys, const KeySet& exitScanCodes,
             const EditProcs& procs = {});

}  // namespace quillon::editor

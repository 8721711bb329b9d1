// The window that asks for the text to search for, shared by the file reader and the off-line
// message reader.
#pragma once

#include <string>

namespace quillon::util {

// Edits the text (at most 39 characters) in a window; true when the user began the search with
// Ctrl-S or Enter, false after Esc or Ctrl-A.
bool AskSearchString(std::string& text);

}  // namespace quillon::util

// The window that asks for a search string, shared by the file reader, the product list and the
// off-line message reader.
#pragma once

#include <string>

namespace quillon::util {

inline constexpr int kMaxSearchLength = 39;

// Edits the string (at most 39 characters) in a framed window; true when the user asked for
// the search with Ctrl-S or Enter, false after Esc or Ctrl-A.
bool AskSearchString(std::string& searchString);

}  // namespace quillon::util

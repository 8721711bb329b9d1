// The file-name prompt of every operation that saves to or reads from a file the user names.
#pragma once

#include <string>

namespace quillon::ui {

// Asks for a file name in a window, starting from name (normalised). True when the user chose
// a file: an existing one when mustExist; otherwise a new file (created empty here), an
// existing one to append to (only with allowAppend) or one emptied to be overwritten. False
// when the user quit with Esc.
bool AskFileName(std::string& name, bool mustExist, bool allowAppend);

// The same prompt for a file the caller writes whole later, replacing the file of that name only
// then (a download): nothing on the disk changes here. A new name is tried by creating the file
// and removing it again; an existing file chosen for Overwrite stays as it is.
bool AskFileNameToReplace(std::string& name);

}  // namespace quillon::ui

// The file-name prompt of every operation that saves to or reads from a file the user names.
#pragma once

#include <string>

namespace quillon::ui {

// Asks for a file name in a window, starting from name (normalised). True when the user chose
// a file: an existing one when mustExist; otherwise a new file (created empty here), an
// existing one to append to (only with allowAppend) or one emptied to be overwritten. False
// when the user quit with Esc.
//
// Without createNow only the name is asked for, for a file written later (a download that
// creates it when it succeeds): a new name is tried by creating the file and removing it again,
// and an existing file the user chose to overwrite is left as it is.
bool AskFileName(std::string& name, bool mustExist, bool allowAppend, bool createNow = true);

}  // namespace quillon::ui

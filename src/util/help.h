// Context help: F1 in any screen that reads its keys through GetKey opens the help page of the
// screen's help topic in a framed window near the cursor, with highlighted cross-references that
// lead to further pages.
#pragma once

#include <cstdint>

#include "util/help_file.h"

namespace quillon::util {

// The help file: in the current directory, or else where the program's shipped files are (beside
// the program, or in the data directory of an installation).
inline constexpr const char* kHelpFileName = "QUILLON.HLP";

// Installs ShowHelp as GetKey's F1 hook; help is not open.
void InitialiseHelp();

// The F1 hook: shows the page of HelpTopic and HelpItem; when the help file is missing,
// unreadable or damaged, a message says so. While it runs, the help busy flag of
// the key reader (InHelp) is set, so that F1 reaches the help window as an ordinary key.
void ShowHelp();

// Shows the page of the node at position and handles its keys until Esc; Enter on a selected
// cross-reference shows that page over this one. False when the page cannot be read.
bool ShowHelpPage(const HelpFile& file, uint32_t position);

}  // namespace quillon::util

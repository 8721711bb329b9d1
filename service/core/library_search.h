// Choice 3 of a Software Library page: the search. The service asks "Keywords?", "Uploader?"
// and "Days back?" (an empty answer to the first two matches any; an empty or unreadable number
// of days searches the whole library), says which files it looks for ("... in the last n Days.")
// and lists the files found under "Library files found, newest first:", each as the listing
// shows it (a line of fixed columns and a "Desc:" line), then "End of the search: n files." or
// "No files found." and the page prompt.
#pragma once

#include <memory>
#include <string>

#include "core/dialogue.h"

namespace quillon::orviad {

std::unique_ptr<Dialogue> MakeLibrarySearch(std::string guildHousePage);

}  // namespace quillon::orviad

// The file marking screen (menu keys M, J and F): the file mark list of the current GuildHouse,
// newest entry first, two rows per file, where the user marks files to keep, to browse or to
// download, searches the list, and adds or deletes free-form entries.
#pragma once

namespace quillon::library {

// Shows the list when <WorkFileBase>.FMK exists; on leaving, "files marked" is set when any
// entry is marked other than "KEEP".
void MarkFiles();

}  // namespace quillon::library

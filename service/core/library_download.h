// Choice 6 of a Software Library page: downloads. The service asks for a file by number or name
// ("Enter the file's number or name?"); an unknown one gets "Try another file (Y/N)?". A known
// file is described by a block that opens with a line of 33 "*" and "Number: n Name: NAME",
// then, for a text file, "7 Bit Text.", and "Press D to download, Enter to go on?". After "D"
// a text file is listed once Enter is pressed; any other file goes by XMODEM after the
// protocol question. Each file ends at "Download another file (Y/N)?".
#pragma once

#include <memory>
#include <string>

#include "core/dialogue.h"

namespace quillon::orviad {

// The download dialogue of the GuildHouse at `guildHousePage`.
std::unique_ptr<Dialogue> MakeLibraryDownload(std::string guildHousePage);

// The description block of a file, as the download shows it and a browse captures it.
struct LibraryFile;
std::string DescriptionBlock(const LibraryFile& file);

}  // namespace quillon::orviad

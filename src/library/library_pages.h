// Where the Software Library of a GuildHouse is on the service: the page after the GuildHouse's
// own (p + 1 for a GuildHouse at page p), with its choices; the uploads are at page p + 2.
#pragma once

#include <string>

namespace quillon::library {

inline constexpr const char* kListingChoice = "2";
inline constexpr const char* kSearchChoice = "3";
inline constexpr const char* kDownloadChoice = "6";

// The library page of the GuildHouse at `page` (p + 1); false when `page` is not a number.
bool LibraryPage(const std::string& page, std::string& library);
// The upload page (p + 2); false when `page` is not a number.
bool UploadPage(const std::string& page, std::string& uploads);

}  // namespace quillon::library

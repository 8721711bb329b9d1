// How the Software Libraries fill up: the seed's [library] records (a GuildHouse's numbered
// libraries, each with the titles its members upload new versions of, the uploaders, and how
// many files its history holds), the history made once when the world is built, and a few new
// files on every day of the service's date. Everything is deterministic: the same seed and
// dates give the same files under the same numbers.
#pragma once

#include <string>

#include "core/database.h"
#include "core/seed.h"

namespace quillon::orviad {

inline constexpr const char* kLibrarySeedKind = "library";

// Stores a [library] record: page, number, name, history (a count), uploaders (user numbers,
// one a line) and titles (lines "NAME.EXT description").
bool StoreLibrarySeed(Database& db, const SeedRecord& record, std::string& error);
// Numbers the files of every library: the seed's [file] records of the GuildHouse and the
// generated history, in order of upload date.
bool BuildLibraryHistory(Database& db, std::string& error);
// The files of the day `today` (YYMMDD): on its first call, two to four new files in every
// GuildHouse with a library. False when the database refused one.
bool PostDailyFiles(Database& db, const std::string& today);

}  // namespace quillon::orviad

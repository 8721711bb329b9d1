// The Software Libraries: the page after each GuildHouse's own (p + 1 for a GuildHouse at page
// p) when the GuildHouse has a library. Choice 1 lists its libraries; choice 2 lists its files,
// newest first, each as a line of fixed columns and a "Desc:" line, until "End" (the break
// character stops it). A file uploaded on the service's date is marked "*" in column 6.
// Choice 3 searches the files (core/library_search.h), choice 6 downloads them
// (core/library_download.h).
#pragma once

#include "core/dialogue.h"
#include "core/library_store.h"

namespace quillon::orviad {

class LibraryPages : public Module {
 public:
  bool CreateSchema(Database& db) override;
  std::unique_ptr<Page> Open(Call& call, const std::string& number) override;
  bool GuildHouseChoice(Call& call, const std::string& page, int choice) override;
  bool OwnsSeedKind(const std::string& kind) const override;
  bool StoreSeed(Database& db, const SeedRecord& record, std::string& error) override;
  bool FinishSeed(Database& db, std::string& error) override;
};

// The line of one file in the listing (71 columns; see the header).
std::string ListingFileLine(const ListedFile& file, bool newToday);

}  // namespace quillon::orviad

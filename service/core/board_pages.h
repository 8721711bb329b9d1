// The Bulletin Boards of the GuildHouses (board_page.h): choice 1 of every GuildHouse page
// that has one, also given in the log-on line as "page;1". A board for members only first asks
// a member who does not belong to join. The boards' tables and seed records are this module's
// (board_store.h, board_seed.h).
#pragma once

#include "core/board_seed.h"
#include "core/dialogue.h"

namespace quillon::orviad {

class BoardPages : public Module {
 public:
  bool CreateSchema(Database& db) override;
  std::unique_ptr<Page> Open(Call&, const std::string&) override { return nullptr; }
  bool GuildHouseChoice(Call& call, const std::string& page, int choice) override;

  bool OwnsSeedKind(const std::string& kind) const override { return BoardSeed::Owns(kind); }
  bool StoreSeed(Database& db, const SeedRecord& record, std::string& error) override {
    return seed_.Store(db, record, error);
  }
  bool FinishSeed(Database& db, std::string& error) override { return seed_.Finish(db, error); }

 private:
  BoardSeed seed_;
};

}  // namespace quillon::orviad

// The product index (page 15): every page of the service with its three-digit page number, a
// short mnemonic and a description, GuildHouses named as in their welcome. Choice 1 lists them
// under a header rule. Products are "[product]" records of the seed.
#pragma once

#include <string>
#include <vector>

#include "core/dialogue.h"

namespace quillon::orviad {

class ProductPages : public Module {
 public:
  bool CreateSchema(Database& db) override;
  bool OwnsSeedKind(const std::string& kind) const override;
  bool StoreSeed(Database& db, const SeedRecord& record, std::string& error) override;
  std::unique_ptr<Page> Open(Call& call, const std::string& number) override;
};

// The lines of the product index as choice 1 prints them after the rule, in page order.
std::vector<std::string> ProductIndexLines(Database& db);

}  // namespace quillon::orviad

// The Suggestion Box (page 98): members write suggestions to the service with the line
// editor ("ENTER") and read their own back ("LIST").
#pragma once

#include "core/dialogue.h"

namespace quillon::orviad {

class SuggestionPages : public Module {
 public:
  bool CreateSchema(Database& db) override;
  std::unique_ptr<Page> Open(Call& call, const std::string& number) override;
};

}  // namespace quillon::orviad

// The GuildHouses: each has a page of its own (its number from the world) with its welcome
// text; choice 2 of the page is its real-time conference (conference.h). The Bulletin Board
// and the Software Library are modules of their own.
#pragma once

#include "core/dialogue.h"

namespace quillon::orviad {

class GuildHousePages : public Module {
 public:
  std::unique_ptr<Page> Open(Call& call, const std::string& number) override;
};

}  // namespace quillon::orviad

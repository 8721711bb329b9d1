// The service's own menus: the main menu (page 1) and the GuildHouse directory (page 400).
#pragma once

#include "core/dialogue.h"

namespace quillon::orviad {

class MenuPages : public Module {
 public:
  std::unique_ptr<Page> Open(Call& call, const std::string& number) override;
};

}  // namespace quillon::orviad

// The GuildHouse of the call tests: PC Programmers at page 615 with the work files PCPROG, the
// only one configured and the current one.
#pragma once

#include "settings/guildhouse_table.h"
#include "settings/program_state.h"

namespace quillon::testing {

inline void UsePcProgrammers() {
  settings::GuildHouses.GuildHouseCount = 1;
  settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(1);
  entry.WorkFileBase = "PCPROG";
  entry.Page = "615";
  entry.Name = "PC Programmers";
  settings::state.CurrentGuildHouse = 1;
}

}  // namespace quillon::testing

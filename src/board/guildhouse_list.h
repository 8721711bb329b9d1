// The GuildHouse list panel that the main menu and the GuildHouse setup screens show on their
// right: each configured GuildHouse's letter and name, marked when something waits in it.
#pragma once

namespace quillon::board {

void ShowGuildHouseList();

}  // namespace quillon::board

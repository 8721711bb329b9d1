// The Bulletin Board menu of a GuildHouse: its on-line commands, topic and message management,
// the bulletin, and the way to the neighbouring GuildHouses and the other menus.
#pragma once

namespace quillon::board {

// The menu of CurrentGuildHouse's Bulletin Board until a command sets NavigationCode or Esc
// goes back to the main menu. The down arrow switches to the Software Library section (the
// GuildHouse dispatcher then shows it).
void BulletinBoardMenu();

}  // namespace quillon::board

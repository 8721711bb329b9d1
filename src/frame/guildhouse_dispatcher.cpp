// The GuildHouse dispatcher.
#include "board/bulletin_board_menu.h"
#include "board/topic_list.h"
#include "frame/guildhouse_setup.h"
#include "library/library_index.h"
#include "library/software_library_menu.h"
#include "settings/program_state.h"

namespace quillon::frame {

void GuildHouseDispatcher() {
  // The menus of this GuildHouse load its topic list and library index when they need them.
  board::FreeTopicList();
  library::FreeLibraryIndex();
  // A NavigationCode above the count is cut to the last GuildHouse and stored back. For example,
  // code 7 with 5 GuildHouses enters GuildHouse 5.
  int n = settings::state.NavigationCode;
  if (n > settings::GuildHouses.GuildHouseCount) {
    n = settings::GuildHouses.GuildHouseCount;
    settings::state.NavigationCode = n;
  }
  settings::state.CurrentGuildHouse = n;
  // The loop runs while the menus leave NavigationCode on this GuildHouse, and a menu that changes
  // it ends the loop. With no GuildHouses n is 0, so no menu runs.
  while (n >= 1 && settings::state.NavigationCode == n) {
    // Section 2 opens the software library only when the entry has a library page; otherwise the
    // bulletin board runs.
    bool library = settings::state.GuildHouseSection == 2 &&
                   settings::GuildHouses.Entry(n).Page != settings::kNoLibraryPage;
    library ? library::SoftwareLibraryMenu() : board::BulletinBoardMenu();
  }
  library::FreeLibraryIndex();
  board::FreeTopicList();
}

bool CurrentActivityFlag(int flag) {
  int current = settings::state.CurrentGuildHouse;
  // Only flags 1..9 of a current GuildHouse within kTerminalEntry..kMaxGuildHouses are read;
  // anything else gives false.
  if (flag < 1 || flag > 9 || current < settings::kTerminalEntry ||
      current > settings::kMaxGuildHouses)
    return false;
  return settings::GuildHouses.Entry(current).ActivityFlags[static_cast<size_t>(flag)];
}

}  // namespace quillon::frame

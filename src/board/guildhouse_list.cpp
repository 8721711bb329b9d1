/*
 * Fills the GuildHouse menu panel with one row for every possible slot, so the panel keeps its
 * height whatever the configured count.
 */
#include "board/guildhouse_list.h"

#include <string>

#include "settings/guildhouse_table.h"
#include "ui/menu_screen.h"
#include "ui/text_utils.h"

namespace quillon::board {

void ShowGuildHouseList() {
  ui::BeginMenuScreen("GuildHouses", false, 3, 42, 15, 80);
  for (int i = 1; i <= settings::kMaxGuildHouses; ++i) {
    // The slot number becomes its letter: 64 + 1 gives 'A' and 64 + 2 gives 'B'.
    std::string letter(1, static_cast<char>(64 + i));
    if (i <= settings::GuildHouses.GuildHouseCount) {
      const settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(i);
      char mark = entry.HasActivity() ? static_cast<char>(ui::kOptionMark) : ' ';
      ui::MenuOption(mark + letter, ui::PadRight(entry.Name, 30));
    } else {
      // Unused slots show their letter with a blank name.
      ui::MenuOption(" " + letter, std::string(30, ' '));
    }
  }
}

}  // namespace quillon::board

// The GuildHouse dispatcher and the GuildHouse list panel.
#include "frame/frame_state.h"
#include "frame/guildhouse_setup.h"
#include "frame/pending_sections.h"
#include "ui/menu_screen.h"
#include "ui/text_utils.h"

namespace quillon::frame {

void GuildHouseDispatcher() {
  int n = state.NavigationCode;
  if (n > GuildHouses.GuildHouseCount) {
    n = GuildHouses.GuildHouseCount;
    state.NavigationCode = n;
  }
  state.CurrentGuildHouse = n;
  while (n >= 1 && state.NavigationCode == n) {
    bool library = state.GuildHouseSection == 2 && GuildHouses.Entry(n).Page != kNoLibraryPage;
    library ? SoftwareLibraryMenu() : BulletinBoardMenu();
  }
}

void ShowGuildHouseList() {
  ui::BeginMenuScreen("GuildHouses", false, 3, 42, 15, 80);
  for (int i = 1; i <= kMaxGuildHouses; ++i) {
    std::string letter(1, static_cast<char>(64 + i));
    if (i <= GuildHouses.GuildHouseCount) {
      const GuildHouseEntry& entry = GuildHouses.Entry(i);
      char mark = entry.HasActivity() ? static_cast<char>(ui::kOptionMark) : ' ';
      ui::MenuOption(mark + letter, ui::PadRight(entry.Name, 30));
    } else {
      ui::MenuOption(" " + letter, std::string(30, ' '));
    }
  }
}

bool CurrentActivityFlag(int flag) {
  int current = state.CurrentGuildHouse;
  if (flag < 1 || flag > 9 || current < kTerminalEntry || current > kMaxGuildHouses) return false;
  return GuildHouses.Entry(current).ActivityFlags[static_cast<size_t>(flag)];
}

}  // namespace quillon::frame

// The GuildHouse dispatcher and the GuildHouse list panel.
#include "frame/guildhouse_setup.h"
#include "frame/pending_sections.h"
#include "mail/topic_list.h"
#include "settings/program_state.h"
#include "ui/menu_screen.h"
#include "ui/text_utils.h"

namespace quillon::frame {

void GuildHouseDispatcher() {
  // The menus of this GuildHouse load its topic list when they need it.
  mail::FreeTopicList();
  int n = settings::state.NavigationCode;
  if (n > settings::GuildHouses.GuildHouseCount) {
    n = settings::GuildHouses.GuildHouseCount;
    settings::state.NavigationCode = n;
  }
  settings::state.CurrentGuildHouse = n;
  while (n >= 1 && settings::state.NavigationCode == n) {
    bool library = settings::state.GuildHouseSection == 2 &&
                   settings::GuildHouses.Entry(n).Page != settings::kNoLibraryPage;
    library ? SoftwareLibraryMenu() : BulletinBoardMenu();
  }
  mail::FreeTopicList();
}

void ShowGuildHouseList() {
  ui::BeginMenuScreen("GuildHouses", false, 3, 42, 15, 80);
  for (int i = 1; i <= settings::kMaxGuildHouses; ++i) {
    std::string letter(1, static_cast<char>(64 + i));
    if (i <= settings::GuildHouses.GuildHouseCount) {
      const settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(i);
      char mark = entry.HasActivity() ? static_cast<char>(ui::kOptionMark) : ' ';
      ui::MenuOption(mark + letter, ui::PadRight(entry.Name, 30));
    } else {
      ui::MenuOption(" " + letter, std::string(30, ' '));
    }
  }
}

bool CurrentActivityFlag(int flag) {
  int current = settings::state.CurrentGuildHouse;
  if (flag < 1 || flag > 9 || current < settings::kTerminalEntry ||
      current > settings::kMaxGuildHouses)
    return false;
  return settings::GuildHouses.Entry(current).ActivityFlags[static_cast<size_t>(flag)];
}

}  // namespace quillon::frame

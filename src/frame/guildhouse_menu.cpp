// The GuildHouse Configuration menu and its commands.
#include <utility>

#include "board/guildhouse_list.h"
#include "comm/status_line.h"
#include "frame/guildhouse_setup.h"
#include "platform/keys.h"
#include "settings/program_state.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/text_utils.h"
#include "ui/windows.h"

namespace quillon::frame {
namespace {

void DrawConfigurationMenu() {
  ui::ClearScreenWithBanner();
  comm::UpdateStatusLine();
  board::ShowGuildHouseList();
  ui::BeginMenuScreen("GuildHouse Configuration menu", true, 3, 1, ui::state.ScreenRows - 1, 39);
  ui::MenuHeading("Options:");
  ui::MenuOption("A", "Add a GuildHouse");
  ui::MenuOption("E", "Edit a GuildHouse");
  ui::MenuOption("D", "Delete a GuildHouse");
  ui::NextLine();
  ui::MenuOption("S", "Sort GuildHouse list");
  ui::MenuHeading("Navigation:");
  ui::MenuOption(" F2", "Go to OV Mail menu");
  ui::MenuOption(" F4", "Go to Terminal menu");
  ui::MenuOption("Esc", "Return to Main menu");
  ui::PlaceCommandCursor();
}

}  // namespace

void GuildHouseConfigurationMenu() {
  // NavigationCode stays kToMainMenu while this menu runs; any other value makes the loop return
  // toward that menu.
  settings::state.NavigationCode = settings::kToMainMenu;
  DrawConfigurationMenu();
  for (;;) {
    ui::state.HelpTopic = "GuildHouse setup menu";
    ui::state.HelpItem = 0;
    uint8_t key = ui::UpperCaseKey(ui::GetKey());
    if (key == ui::kEsc) return;
    // A 0 key marks an extended key whose scan code follows. F2 and F4 set navigation, and other
    // codes are read and ignored.
    if (key == 0) {
      uint8_t code = ui::ReadKeyCode();
      if (code == platform::scan::F(2)) settings::state.NavigationCode = settings::kToMailMenu;
      if (code == platform::scan::F(4)) settings::state.NavigationCode = settings::kToTerminalMenu;
    } else if (key == 'A' || key == 'E' || key == 'D') {
      if (key == 'A') AddGuildHouse();
      if (key == 'E') EditGuildHouse();
      if (key == 'D') DeleteGuildHouse();
      // The menu is redrawn only when staying here, because the commands draw over it.
      if (settings::state.NavigationCode == settings::kToMainMenu) DrawConfigurationMenu();
    } else if (key == 'S') {
      // Sorting redraws only the list and the command cursor, not the whole menu.
      SortGuildHouses();
    }
    if (settings::state.NavigationCode != settings::kToMainMenu) return;
  }
}

void AddGuildHouse() {
  int& count = settings::GuildHouses.GuildHouseCount;
  // The table is full, so nothing is added.
  if (count >= settings::kMaxGuildHouses) {
    ui::MessageBox("You can only have " + ui::IntToText(settings::kMaxGuildHouses) +
                   " GuildHouses configured at any one time.");
    return;
  }
  // The new entry goes into slot count+1, cleared and given the default archive names. The count
  // is raised before editing, then lowered again with the slot cleared when the edit is not kept.
  settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(count + 1);
  entry = settings::GuildHouseEntry{};
  entry.InputArchive = "INPUT.TXT";
  entry.OutputArchive = "OUTPUT.TXT";
  ++count;
  if (!EditGuildHouseEntry(entry)) {
    --count;
    entry = settings::GuildHouseEntry{};
  }
}

void EditGuildHouse() {
  int index;
  if (!ChooseGuildHouse(index)) return;
  // A copy is edited, so the table changes only when the edit is kept.
  settings::GuildHouseEntry copy = settings::GuildHouses.Entry(index);
  if (EditGuildHouseEntry(copy)) settings::GuildHouses.Entry(index) = std::move(copy);
}

void DeleteGuildHouse() {
  int index;
  if (!ChooseGuildHouse(index)) return;
  int& count = settings::GuildHouses.GuildHouseCount;
  // Entries after index move down one place, then the last slot is cleared. For example, deleting
  // 2 of 4 moves 3 to 2 and 4 to 3, clears 4 and leaves a count of 3.
  for (int i = index; i < count; ++i)
    settings::GuildHouses.Entry(i) = std::move(settings::GuildHouses.Entry(i + 1));
  settings::GuildHouses.Entry(count) = settings::GuildHouseEntry{};
  --count;
  board::ShowGuildHouseList();
}

void SortGuildHouses() {
  int count = settings::GuildHouses.GuildHouseCount;
  // Exchange sort on the upper-cased names, so case is ignored; equal names are not swapped.
  for (int i = 1; i < count; ++i) {
    for (int j = i + 1; j <= count; ++j) {
      if (ui::UpperCaseCopy(settings::GuildHouses.Entry(j).Name) <
          ui::UpperCaseCopy(settings::GuildHouses.Entry(i).Name)) {
        std::swap(settings::GuildHouses.Entry(i), settings::GuildHouses.Entry(j));
      }
    }
  }
  board::ShowGuildHouseList();
  ui::PlaceCommandCursor();
}

bool ChooseGuildHouse(int& index) {
  int count = settings::GuildHouses.GuildHouseCount;
  if (count == 0) return false;
  ui::WindowRecord window;
  ui::OpenMenuWindow("Which GuildHouse?", window, ui::state.MidRow + 4, 9, ui::state.MidRow + 9,
                     34);
  ui::MenuOption("Esc", "Abort");
  // Entries 1..count are chosen by the letters A onward; with count 5 the option reads "A-E".
  std::string last(1, static_cast<char>('A' + count - 1));
  ui::MenuOption(count == 1 ? "A" : "A-" + last, "Choose GuildHouse");
  ui::PlaceCommandCursor();
  bool chosen = false;
  for (;;) {
    ui::state.HelpTopic = "Choose GuildHouse";
    ui::state.HelpItem = 0;
    uint8_t key = ui::UpperCaseKey(ui::GetKey());
    // Extended keys are read and dropped.
    if (key == 0) {
      ui::ReadKeyCode();
    } else if (key == ui::kEsc) {
      break;
    } else if (key >= 'A' && key < 'A' + count) {
      index = key - 'A' + 1;
      chosen = true;
      break;
    }
  }
  // The window is closed both after Esc and after a choice.
  ui::CloseWindow(window);
  return chosen;
}

}  // namespace quillon::frame

#include "account/misc_options_menu.h"

#include <cstdint>
#include <string>

#include "account/billing_history.h"
#include "account/password_change.h"
#include "account/product_index.h"
#include "comm/status_line.h"
#include "settings/program_state.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/text_utils.h"

namespace quillon::account {

namespace {

// The Terminal pseudo-entry of the GuildHouse table.
constexpr int kTerminalEntry = -1;

void DrawMenu() {
  ui::ClearScreenWithBanner();
  comm::UpdateStatusLine();
  ui::BeginMenuScreen("Miscellaneous Options menu", true, 3, 1, 11, 39);
  ui::MenuOption("I", "Access Orvia product index");
  ui::MenuOption("P", "Change password");
  ui::MenuOption("B", "Review billing history");
  ui::NextLine();
  ui::MenuOption("Esc", "Return to Main menu");
  ui::PlaceCommandCursor();
}

}  // namespace

void MiscellaneousOptionsMenu() {
  // Setting the main-menu code first lets the check at the end of each pass tell when a called
  // function asked to go elsewhere.
  settings::state.NavigationCode = settings::kToMainMenu;
  settings::state.CurrentGuildHouse = kTerminalEntry;
  bool redraw = true;
  for (;;) {
    if (redraw) DrawMenu();
    redraw = false;
    comm::WaitKeyWithStatus();
    ui::state.HelpTopic = "Miscellaneous Options menu";
    ui::state.HelpItem = 0;
    const uint8_t key = ui::UpperCaseCopy(std::string(1, static_cast<char>(ui::GetKey())))[0];
    if (key == ui::kEsc) return;
    // A zero key is followed by a key code, which is read and dropped.
    if (key == 0) {
      ui::ReadKeyCode();
    } else if (key == 'I') {
      ProductIndex();
      redraw = true;
    } else if (key == 'P') {
      ChangePassword();
      redraw = true;
    } else if (key == 'B') {
      BillingHistory();
      ui::PlaceCommandCursor();
    }
    if (settings::state.NavigationCode != settings::kToMainMenu) return;
  }
}

}  // namespace quillon::account

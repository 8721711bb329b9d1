/*
 * Draws the main menu and turns its keys into a NavigationCode, then hands control to a dispatch
 * loop that keeps calling whichever menu the code names until the code is back at the main menu.
 * Letters A to K pick a configured GuildHouse by number, function keys pick the other sections,
 * and digits run automatic passes or user scripts in place. MainMenu resets NavigationCode to the
 * main menu before each key, so only a key that sets another code leads to the dispatch loop.
 */
#include "frame/main_menu.h"

#include <cstdint>

#include "account/misc_options_menu.h"
#include "board/guildhouse_list.h"
#include "comm/status_line.h"
#include "comm/terminal_menu.h"
#include "comm/terminal_mode.h"
#include "frame/automatic_pass.h"
#include "frame/guildhouse_setup.h"
#include "frame/setup.h"
#include "mail/mail_menu.h"
#include "platform/keys.h"
#include "script/interpreter.h"
#include "script/script_menu.h"
#include "script/script_state.h"
#include "search/search_screen.h"
#include "settings/program_state.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "util/file_reader.h"

namespace quillon::frame {

namespace {

// Letters map to entry numbers by subtracting 64, so 'A' gives 1 and 'K' gives 11. With three
// GuildHouses configured, 'C' selects entry 3 and 'D' (4) is ignored; the user gets a message only
// when no GuildHouse is configured at all.
void ChooseGuildHouse(uint8_t letter) {
  int number = letter - 64;
  if (number <= settings::GuildHouses.GuildHouseCount) {
    settings::state.NavigationCode = number;
  } else if (settings::GuildHouses.GuildHouseCount == 0) {
    ui::MessageBox("You must first use F6 to add one or more GuildHouses.");
  }
}

// An extended key of the main menu; true when the menu is to be drawn afresh.
bool FunctionKey(uint8_t scan) {
  namespace scan_code = platform::scan;
  // F2, F3, F4, F6 and F7 only set a destination, which MainMenu then dispatches; F5 runs setup in
  // place and asks for a redraw, because setup draws its own pages over the menu.
  switch (scan) {
    case scan_code::F(2):
      settings::state.NavigationCode = settings::kToMailMenu;
      return false;
    case scan_code::F(3):
      settings::state.NavigationCode = settings::kToMiscOptionsMenu;
      return false;
    case scan_code::F(4):
      settings::state.NavigationCode = settings::kToTerminalMenu;
      return false;
    case scan_code::F(5):
      Setup();
      return true;
    case scan_code::F(6):
      settings::state.NavigationCode = settings::kToGuildHouseSetup;
      return false;
    case scan_code::F(7):
      settings::state.NavigationCode = settings::kToScriptMenu;
      return false;
    case scan_code::F(8):
      util::AskAndReadFile("");
      return false;
    default:
      return false;
  }
}

}  // namespace

void DrawMainMenu() {
  ui::ClearScreenWithBanner();
  board::ShowGuildHouseList();
  script::ShowUserScripts(16);
  ui::BeginMenuScreen("Main menu", true, 3, 1, 24, 39);
  ui::MenuHeading("Main sections:");
  ui::MenuOption("A-K", "GuildHouse menu");
  settings::state.CurrentGuildHouse = 0;
  ui::ShowOptionMark(1);
  ui::ShowOptionMark(2);
  ui::MenuOption(" F2", "OV Mail menu");
  ui::MenuOption(" F3", "Miscellaneous operations");
  ui::MenuOption(" F4", "Terminal menu");
  ui::MenuOption("  S", "Search all messages");
  ui::CursorUpOneRow();
  ui::MenuHeading("Automated tasks:");
  ui::MenuOption("1-2", "Perform automatic pass 1 or 2");
  ui::MenuOption("3-9", "Perform user script");
  ui::CursorUpOneRow();
  ui::MenuHeading("Configuration:");
  ui::MenuOption("F5", "Quillon setup");
  ui::MenuOption("F6", "GuildHouse setup");
  ui::MenuOption("F7", "Script menu");
  ui::CursorUpOneRow();
  ui::MenuHeading("Hot-keys:");
  ui::MenuOption("    F1 ", "Help!");
  ui::MenuOption("Alt-F8 ", "File reader");
  ui::MenuOption("Alt-F9 ", "Exit Quillon (^Q)");
  ui::MenuOption("Alt-F10", "Visit DOS");
  comm::UpdateStatusLine();
  ui::PlaceCommandCursor();
}

bool MainMenu() {
  DrawMainMenu();
  for (;;) {
    comm::WaitKeyWithStatus();
    // Reset before every key, so a key that sets no destination leaves the code at the main menu
    // and the loop goes on reading keys.
    settings::state.NavigationCode = settings::kToMainMenu;
    ui::state.HelpTopic = "Main menu";
    ui::state.HelpItem = 0;
    uint8_t key = ui::UpperCaseKey(ui::GetKey());
    bool redraw = false;
    // Esc ends the program only when ExitRequested is already set; otherwise the key is ignored.
    if (key == ui::kEsc) {
      if (ui::state.ExitRequested) return false;
    } else if (key == platform::ch::kCtrlQ) {
      if (ui::ExitConfirmed()) return false;
    } else if (key == '1') {
      RunAutomaticPassOne();
      redraw = true;
    } else if (key == '2') {
      RunAutomaticPassTwo();
      redraw = true;
    } else if (key >= '3' && key <= '9') {
      script::state.ScriptResult = 0;
      script::RunUserScript(static_cast<char>(key));
      redraw = true;
    } else if (key >= 'A' && key <= 'K') {
      ChooseGuildHouse(key);
    } else if (key == 'S') {
      search::SearchScreen();
      redraw = true;
    } else if (key == 0) {
      // A zero key is an extended key: its scan code is read next and handled by FunctionKey.
      redraw = FunctionKey(ui::ReadKeyCode());
    }
    // Any destination a key set, including a GuildHouse letter, is followed through the dispatch
    // loop before returning true, so the caller draws the menu afresh afterwards.
    if (settings::state.NavigationCode != settings::kToMainMenu) {
      RunDispatchLoop();
      return true;
    }
    // Passes, scripts, search and setup drew over the menu, so the caller is asked to draw it
    // again.
    if (redraw) return true;
  }
}

void RunDispatchLoop() {
  // Each menu called here leaves NavigationCode at its next destination, and the loop ends only
  // when that destination is the main menu.
  while (settings::state.NavigationCode != settings::kToMainMenu) {
    int code = settings::state.NavigationCode;
    // Codes 1 to kMaxGuildHouses name GuildHouse entries, and the dispatcher keeps running until
    // the code changes.
    if (code >= 1 && code <= settings::kMaxGuildHouses) {
      GuildHouseDispatcher();
      continue;
    }
    switch (code) {
      case settings::kToMailMenu:
        mail::MailMenu();
        break;
      case settings::kToTerminalMenu:
        comm::TerminalMenu();
        break;
      case settings::kToTerminalMode:
        comm::TerminalMode();
        break;
      case settings::kToGuildHouseSetup:
        GuildHouseConfigurationMenu();
        break;
      case settings::kToMiscOptionsMenu:
        account::MiscellaneousOptionsMenu();
        break;
      case settings::kToAutomaticPassOne:
        // Cleared before the pass runs, so the loop ends after it unless the pass itself sets
        // another destination.
        settings::state.NavigationCode = settings::kToMainMenu;
        RunAutomaticPassOne();
        break;
      case settings::kToScriptMenu:
        script::ScriptMenu();
        break;
      default:  // not a destination: back to the main menu
        settings::state.NavigationCode = settings::kToMainMenu;
    }
  }
}

}  // namespace quillon::frame

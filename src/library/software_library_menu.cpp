/*
 * Runs a GuildHouse's Software Library menu. It draws the two-column menu, waits for a key with
 * the status line kept up, and passes plain keys to Command and extended keys to ExtendedKey. A
 * command either returns to the loop, asking for a redraw or not, or sets
 * settings::state.NavigationCode to leave it. The loop sets that code to kToMainMenu on entry and
 * returns as soon as it differs, or on Esc. Files chosen from the mark list go to MarkFiles or to
 * the offline reader, depending on the entry's FileMarkOrigin.
 */
#include "library/software_library_menu.h"

#include <cstdint>
#include <string>

#include "board/pending_operations.h"
#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/rtc_screen.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "library/file_mark_list.h"
#include "library/library_check.h"
#include "library/library_state.h"
#include "library/mark_files.h"
#include "library/pending_operations_option.h"
#include "mail/mail_state.h"
#include "mail/offline_reader.h"
#include "mail/outgoing_items.h"
#include "platform/keys.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "util/file_reader.h"

namespace quillon::library {

// Filled at start-up. While RunAutomaticPassTwo is unset, key 2 only redraws the menu.
LibraryMenuHooks menuHooks;

namespace {

namespace scan = platform::scan;

// Choice 3 of a GuildHouse's page is its Software Library, choice 2 its real-time conference.
constexpr const char* kLibraryLogOnChoice = "3";
// LogOnTo appends each to the GuildHouse's page after a ";".
constexpr const char* kConferenceChoice = "2";

void DrawMenu() {
  const settings::GuildHouseEntry& entry = settings::CurrentEntry();
  ui::ClearScreenWithBanner();
  comm::UpdateStatusLine();
  // The menu area runs from row 3, column 1, to the row above the last, column 80.
  ui::BeginMenuScreen("GuildHouse menu - " + entry.Name + " (Software Library section)", true, 3, 1,
                      ui::state.ScreenRows - 1, 80);
  ui::MenuHeading("On-line operations:");
  ui::MenuOption("D", "Check library for new files");
  DrawPendingOperationsOption();
  ui::MenuOption("G", "Log on to GuildHouse SL");
  ui::MenuOption("H", "Log on to GuildHouse RTC");
  ui::MenuOption("1", "Perform automatic pass 1");
  ui::MenuOption("2", "Perform automatic pass 2");
  ui::MenuHeading("Library management (downloads):");
  // Marks option M while the new-files flag is set. ChooseFiles clears it.
  ui::ShowOptionMark(settings::kNewFilesFlag);
  ui::MenuOption("M", "Choose files to download or browse");
  ui::MenuOption("J", "Choose from main file list");
  ui::MenuOption("F", "Free-form downloads");
  ui::MenuOption("S", "Search for files");

  // The second column starts at column 40, row 4.
  ui::state.LeftMargin = 40;
  ui::MoveCursorAbsolute(40, 4);
  ui::MenuHeading("Library management (uploads):");
  ui::MenuOption("U", "Add a file to upload");
  ui::MenuHeading("Library management (miscellaneous):");
  ui::MenuOption("E", "Edit/delete uploads/searches");
  ui::MenuHeading("Miscellaneous:");
  ui::MenuOption("B", "View bulletin");
  ui::MenuHeading("Navigation:");
  // These stand for the Left, Right and Up keys that ExtendedKey handles.
  ui::MenuOption("  \x1B", "Previous GuildHouse");
  ui::MenuOption("  \x1A", "Next GuildHouse");
  ui::MenuOption("  \x18", "Bulletin Board section");
  ui::MenuOption(" F2", "Go to OV Mail menu");
  ui::MenuOption(" F3", "Go to Miscellaneous Options");
  ui::MenuOption(" F4", "Go to Terminal menu");
  ui::MenuOption("Esc", "Return to Main menu");
  ui::PlaceCommandCursor();
}

// G and H: the call goes to the library or the conference and the user carries on in terminal
// mode, whether or not the page was reached.
void LogOnTo(const char* choice, bool conference) {
  comm::session.Aborted = false;
  comm::BeginOnlineScreen();
  const settings::GuildHouseEntry& entry = settings::CurrentEntry();
  ui::ShowStatus(entry.WorkFileBase + " libraries");
  bool reached = comm::GoToPage(entry.Page + ";" + choice);
  // ToggleRtcMode flips the mode, so it is called only when the page was reached and RTC mode is
  // still off.
  if (conference && reached && !comm::session.RtcMode) comm::ToggleRtcMode();
  comm::EndOnlineScreen();
  // Set in every case, so the menu loop returns and terminal mode follows.
  settings::state.NavigationCode = settings::kToTerminalMode;
}

// The menu for the other files of the mark list: the reader for browsed descriptions, the
// marking screen for the others.
void ChooseFiles() {
  settings::GuildHouseEntry& entry = settings::CurrentEntry();
  // Cleared on entry, so the mark on option M is gone when the menu is drawn again.
  entry.ActivityFlags[settings::kNewFilesFlag] = false;
  // A list made from browsing goes to the offline reader. A list of any other origin opens the
  // marking screen.
  if (entry.FileMarkOrigin == kBrowseOrigin) {
    mail::ReadMessagesOffline(true);
  } else {
    MarkFiles();
  }
}

void NewLibraryItem(int16_t category, int16_t topic) {
  // Cleared before each new library item. S passes category 0, topic 1, and U passes category 1,
  // topic 0.
  mail::state.CurrentMessageStart = 0;
  mail::NewItem(false, false, category, topic, true);
}

// An arrow key or a function key: the moves to other GuildHouses, sections and menus.
void ExtendedKey(uint8_t code) {
  const int current = settings::state.CurrentGuildHouse;
  switch (code) {
    case scan::kLeft:
      // Left from GuildHouse 1 and Right from the last GuildHouse go to the mail menu. Otherwise
      // the code is the neighbour's number.
      settings::state.NavigationCode = current > 1 ? current - 1 : settings::kToMailMenu;
      break;
    case scan::kRight:
      settings::state.NavigationCode =
          current < settings::GuildHouses.GuildHouseCount ? current + 1 : settings::kToMailMenu;
      break;
    case scan::kUp:
      // Up keeps this GuildHouse but selects section 1, the one the menu labels Bulletin Board.
      settings::state.GuildHouseSection = 1;
      settings::state.NavigationCode = current;
      break;
    case scan::F(2):
      settings::state.NavigationCode = settings::kToMailMenu;
      break;
    case scan::F(3):
      settings::state.NavigationCode = settings::kToMiscOptionsMenu;
      break;
    case scan::F(4):
      settings::state.NavigationCode = settings::kToTerminalMenu;
      break;
    default:
      break;
  }
}

// Runs the command of a key; true when the menu is to be drawn again.
bool Command(uint8_t key) {
  switch (key) {
    case 'D':
      LibraryCheckCommand();
      return true;
    case 'O':
      board::PendingOperationsCommand();
      return true;
    case 'G':
      // G, H and 1 set NavigationCode, so the loop returns without a redraw.
      LogOnTo(kLibraryLogOnChoice, false);
      return false;
    case 'H':
      LogOnTo(kConferenceChoice, true);
      return false;
    case '1':
      settings::state.NavigationCode = settings::kToAutomaticPassOne;
      return false;
    case '2':
      if (menuHooks.RunAutomaticPassTwo) menuHooks.RunAutomaticPassTwo();
      return true;
    case 'M':
      ChooseFiles();
      return true;
    case 'J':
    case 'F':
      // The marking screen draws the menu again itself when it ran.
      if (ConfirmFileMarkOrigin(static_cast<char>(key))) {
        MarkFiles();
        return true;
      }
      return false;
    case 'S':
      // Refusing to confirm the origin leaves the menu as drawn.
      if (!ConfirmFileMarkOrigin(kSearchOrigin)) return false;
      NewLibraryItem(0, 1);
      return true;
    case 'U':
      NewLibraryItem(1, 0);
      return true;
    case 'E':
      mail::EditList(true);
      return true;
    case 'B':
      util::FileReader(settings::CurrentWorkFile(".BTN"), "");
      return false;
    default:
      return false;
  }
}

}  // namespace

void SoftwareLibraryMenu() {
  // Set on each entry, so a command that leaves the code alone keeps the loop going. Esc returns
  // with it unchanged.
  settings::state.NavigationCode = settings::kToMainMenu;
  bool redraw = true;
  for (;;) {
    if (redraw) DrawMenu();
    ui::state.HelpTopic = "Software Library menu";
    ui::state.HelpItem = 0;
    comm::WaitKeyWithStatus();
    const uint8_t key = ui::UpperCaseKey(ui::GetKey());
    if (key == ui::kEsc) return;
    if (key == 0) {
      ExtendedKey(ui::ReadKeyCode());
      // Arrow and function keys only set the code, so nothing is redrawn. An unhandled one leaves
      // the menu as it is.
      redraw = false;
    } else {
      redraw = Command(key);
    }
    // Any other code ends the loop, and the caller goes where it points.
    if (settings::state.NavigationCode != settings::kToMainMenu) return;
  }
}

}  // namespace quillon::library

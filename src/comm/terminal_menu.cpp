/*
 * Runs the Terminal menu. It draws the options, waits for a key while watching the line, and turns
 * each key into an After value: stay, redraw or leave. NavigationCode is preset to the main menu
 * on entry, so Esc returns there. The other ways out overwrite it through LeaveFor. Letter keys
 * are folded to upper case before dispatch.
 */
#include "comm/terminal_menu.h"

#include <cstdint>
#include <string>

#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "comm/terminal_actions.h"
#include "platform/keys.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "util/file_reader.h"

namespace quillon::comm {
namespace {

// Stay keeps the screen as it is, Redraw repaints the menu after an operation that used the
// screen, and Leave returns from TerminalMenu.
enum class After { Stay, Redraw, Leave };

// The Terminal pseudo-entry of the GuildHouse table.
constexpr int kTerminalEntry = -1;

void DrawTerminalMenu() {
  ui::ClearScreenWithBanner();
  ui::BeginMenuScreen("Terminal menu", true, 3, 1, 24, 39);
  ui::MenuHeading("Terminal options:");
  ui::MenuOption("T", "Terminal mode");
  ui::MenuOption("G", "Log on");
  ui::MenuOption("L", "Log off");
  ui::MenuOption("H", "Hang up");
  ui::MenuHeading("Disk options:");
  ui::MenuOption("A", session.CaptureOn ? "End ASCII capture" : "Begin ASCII capture");
  ui::MenuOption("S", "Send ASCII file");
  ui::MenuOption("D", "Xmodem Download (CRC)");
  ui::MenuOption("F", "Xmodem Download (w/1K blocks)");
  ui::MenuOption("U", "Xmodem Upload (CRC)");
  ui::MenuOption("I", "Xmodem Upload (w/1K blocks)");
  ui::MenuHeading("Navigation:");
  ui::MenuOption(" F2", "Go to Mail menu");
  ui::MenuOption(" F3", "Go to Miscellaneous Options");
  ui::MenuOption("Esc", "Return to Main menu");
  // The status line is drawn after the menu, so the menu drawing cannot leave it out of date.
  UpdateStatusLine();
  ui::PlaceCommandCursor();
}

After LeaveFor(int code) {
  settings::state.NavigationCode = code;
  return After::Leave;
}

// Leaves for terminal mode when the operation asks for it, otherwise redraws the menu.
After TerminalModeIf(bool toTerminal) {
  return toTerminal ? LeaveFor(settings::kToTerminalMode) : After::Redraw;
}

After ExtendedKey(uint8_t scanCode) {
  if (scanCode == platform::scan::F(2)) return LeaveFor(settings::kToMailMenu);
  if (scanCode == platform::scan::F(3)) return LeaveFor(settings::kToMiscOptionsMenu);
  return After::Stay;
}

After MenuKey(uint8_t key) {
  switch (key) {
    // Key 0 introduces an extended key, whose scan code is read next; only F2 and F3 act.
    case 0:
      return ExtendedKey(ui::ReadKeyCode());
    case ui::kEsc:
      // Esc leaves with the NavigationCode set on entry, which is the main menu.
      return After::Leave;
    case 'T':
      return LeaveFor(settings::kToTerminalMode);
    case 'G':
      return TerminalModeIf(PlainLogOn());
    case 'L':
      // StayOnline is cleared and shown before the log-off starts.
      session.StayOnline = false;
      UpdateStatusLine();
      return TerminalModeIf(LogOffFromMenu());
    case 'H':
      HangUp();
      // The menu is not repainted: the next WaitKeyWithStatus pass redraws the status line when
      // the carrier or DTR changed.
      return After::Stay;
    case 'A':
      ToggleAsciiCapture();
      return After::Redraw;
    case 'S':
      return TerminalModeIf(SendAsciiFile());
    case 'D':
    case 'F':
      // 'F' selects 1K blocks and 'D' selects 128-byte blocks; 'I' and 'U' do the same for
      // uploads.
      XmodemDownload(key == 'F');
      return After::Redraw;
    case 'U':
    case 'I':
      XmodemUpload(key == 'I');
      return After::Redraw;
    case 'B':
      // 'B' is not shown on the menu. It opens the file reader on the Terminal entry's work-file
      // base with ".BTN" appended.
      util::FileReader(settings::GuildHouses.Entry(kTerminalEntry).WorkFileBase + ".BTN", "");
      return After::Stay;
    default:
      return After::Stay;
  }
}

}  // namespace

void TerminalMenu() {
  settings::state.NavigationCode = settings::kToMainMenu;
  settings::state.CurrentGuildHouse = kTerminalEntry;
  DrawTerminalMenu();
  for (;;) {
    WaitKeyWithStatus();
    // The help topic is set again before each key read, because an operation may have changed it.
    ui::state.HelpTopic = "Terminal menu";
    ui::state.HelpItem = 0;
    uint8_t key = ui::GetKey();
    // Folds lower case to upper case; for example 'g' (0x67) - 'a' + 'A' gives 'G'.
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    After after = MenuKey(key);
    if (after == After::Leave) return;
    if (after == After::Redraw) DrawTerminalMenu();
  }
}

}  // namespace quillon::comm

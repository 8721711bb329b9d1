/*
 * Runs the Mail menu. It draws the menu, reads keys folded to upper case, and passes each to an
 * action that answers whether to stay, redraw or leave. The on-line actions clear session.Aborted,
 * open the online screen, do their work and log off when nothing aborted. When something did
 * abort, they send the user to terminal mode. The menu also leaves on Esc, or when an action
 * changes settings::state.NavigationCode away from kToMainMenu. MailMenu sets that value on entry,
 * and it tells the caller where to go next.
 */
#include "mail/mail_menu.h"

#include <cstdint>
#include <string>

#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "mail/mail_online.h"
#include "mail/mail_sending.h"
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
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

using comm::session;

enum class After { Stay, Redraw, Leave };

void DrawMailMenu() {
  ui::ClearScreenWithBanner();
  comm::UpdateStatusLine();
  ui::BeginMenuScreen("Mail menu", true, 3, 1, ui::state.ScreenRows - 1, 39);
  ui::MenuHeading("On-line operations:");
  ui::MenuOption("A", "Download all new mail");
  ui::ShowOptionMark(settings::kOutgoingFlag);
  ui::MenuOption("O", "Send mail");
  ui::MenuOption("G", "Go online at page 200");
  ui::MenuHeading("Off-line operations:");
  ui::ShowOptionMark(settings::kNewMessagesFlag);
  ui::MenuOption("R", "Read and reply to mail");
  ui::MenuOption("W", "Write mail");
  ui::MenuOption("E", "Edit/delete mail");
  ui::MenuHeading("Navigation:");
  ui::MenuOption("  \x1B", "Go to last GuildHouse");
  ui::MenuOption("  \x1A", "Go to first GuildHouse");
  ui::MenuOption(" F3", "Go to Miscellaneous options");
  ui::MenuOption(" F4", "Go to Terminal menu");
  ui::MenuOption("Esc", "Return to Main menu");
  ui::PlaceCommandCursor();
}

// An on-line action that ended with Aborted set leaves for terminal mode, which shows the call
// in its current state.
After LeaveIfAborted() {
  if (!session.Aborted) return After::Redraw;
  settings::state.NavigationCode = settings::kToTerminalMode;
  return After::Leave;
}

After DownloadAllNewMail() {
  session.Aborted = false;
  comm::BeginOnlineScreen();
  ui::ShowStatus("Checking for mail");
  // When the line is already connected the mail is read at once. Otherwise a log-on is made, and a
  // failed log-on counts as an abort.
  if (comm::CarrierDetect()) {
    ReadMailOnline();
  } else {
    session.Aborted = !comm::LogOn();
  }
  // The log-off reads the mail first when the service announced it.
  if (!session.Aborted) session.Aborted = !comm::LogOff();
  comm::EndOnlineScreen();
  return LeaveIfAborted();
}

After SendMailNow() {
  session.Aborted = false;
  comm::BeginOnlineScreen();
  SendMail();
  if (!session.Aborted) session.Aborted = !comm::LogOff();
  After after = LeaveIfAborted();
  comm::EndOnlineScreen();
  return after;
}

After GoOnlineAtMailPage() {
  session.Aborted = false;
  comm::BeginOnlineScreen();
  ui::ShowStatus("Logging on to Mail");
  // GoToPage's result is not checked here, so terminal mode follows whether or not the page was
  // reached.
  comm::GoToPage(kMailPage);
  comm::EndOnlineScreen();
  settings::state.NavigationCode = settings::kToTerminalMode;
  return After::Leave;
}

After GoTo(int code) {
  settings::state.NavigationCode = code;
  return After::Leave;
}

After ExtendedKey(uint8_t scanCode) {
  // Left sets the navigation code to the GuildHouse count, the last GuildHouse, and Right sets it
  // to 1. With no GuildHouses both keys do nothing.
  int count = settings::GuildHouses.GuildHouseCount;
  switch (scanCode) {
    case platform::scan::kLeft:
      return count > 0 ? GoTo(count) : After::Stay;
    case platform::scan::kRight:
      return count > 0 ? GoTo(1) : After::Stay;
    case platform::scan::F(3):
      return GoTo(settings::kToMiscOptionsMenu);
    case platform::scan::F(4):
      return GoTo(settings::kToTerminalMenu);
    default:
      return After::Stay;
  }
}

After MenuKey(uint8_t key) {
  switch (key) {
    // A zero key is the prefix of an extended key, so the scan code is read next.
    case 0:
      return ExtendedKey(ui::ReadKeyCode());
    case ui::kEsc:
      return After::Leave;
    case 'A':
      return DownloadAllNewMail();
    case 'O':
      return SendMailNow();
    case 'G':
      return GoOnlineAtMailPage();
    case 'R':
      ReadMessagesOffline(false);
      return After::Redraw;
    case 'W':
      // A letter written from the menu answers no message, so clearing CurrentMessageStart keeps
      // the quote window hidden.
      state.CurrentMessageStart = 0;
      NewItem(true, false, 0, 0, false);
      return After::Redraw;
    case 'E':
      EditList(false);
      return After::Redraw;
    default:
      return After::Stay;
  }
}

}  // namespace

void MailMenu() {
  settings::state.NavigationCode = settings::kToMainMenu;
  settings::state.CurrentGuildHouse = settings::kMailEntry;
  DrawMailMenu();
  for (;;) {
    comm::WaitKeyWithStatus();
    ui::state.HelpTopic = "OV Mail menu";
    ui::state.HelpItem = 0;
    uint8_t key = ui::GetKey();
    // Lower-case letters are folded so that MenuKey's cases match either case.
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    After after = MenuKey(key);
    // Any action that changed NavigationCode, such as an abort sending the user to terminal mode,
    // ends the menu even without Leave.
    if (after == After::Leave || settings::state.NavigationCode != settings::kToMainMenu) return;
    if (after == After::Redraw) DrawMailMenu();
  }
}

}  // namespace quillon::mail

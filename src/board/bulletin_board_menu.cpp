/*
 * Draws the current GuildHouse's Bulletin Board menu and dispatches its keys. Letters either run
 * on-line work (through RunBoardCommand or a log-on) or do off-line topic and message work.
 * Extended keys move to a neighbouring GuildHouse, the library section or another menu. Every exit
 * goes through settings::state.NavigationCode: the menu sets it to the main menu on entry,
 * handlers overwrite it with their destination, and the loop returns once it changes. Each handler
 * returns whether the menu must be redrawn.
 */
#include "board/bulletin_board_menu.h"

#include <cstdint>
#include <string>

#include "board/board_online.h"
#include "board/category_chooser.h"
#include "board/new_message_check.h"
#include "board/new_messages.h"
#include "board/pending_operations.h"
#include "board/topic_list.h"
#include "board/topic_marks.h"
#include "board/topic_marks_file.h"
#include "board/topic_refresh.h"
#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/rtc_screen.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "library/library_index.h"
#include "library/pending_operations_option.h"
#include "mail/mail_state.h"
#include "mail/offline_reader.h"
#include "mail/outgoing_items.h"
#include "platform/keys.h"
#include "script/script_state.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "util/file_reader.h"

namespace quillon::board {
namespace {

namespace scan = platform::scan;
using settings::state;

constexpr uint8_t kAltM = 50;

void DrawMenu() {
  const settings::GuildHouseEntry& entry = settings::CurrentEntry();
  ui::ClearScreenWithBanner();
  comm::UpdateStatusLine();
  ui::BeginMenuScreen("GuildHouse menu - " + entry.Name + " (Bulletin Board section)", true, 3, 1,
                      ui::state.ScreenRows - 1, 80);
  ui::MenuHeading("On-line operations:");
  ui::MenuOption("A", "Download all new messages");
  ui::MenuOption("N", "New msgs in topics replied to");
  ui::MenuOption("C", "Check for new messages");
  library::DrawPendingOperationsOption();
  ui::MenuOption("G", "Log on to GuildHouse BBS");
  ui::MenuOption("H", "Log on to GuildHouse RTC");
  ui::MenuOption("1", "Perform automatic pass 1");
  ui::MenuOption("2", "Perform automatic pass 2");
  ui::MenuHeading("Topic management:");
  // The mark beside "M" reflects the GuildHouse's check-result activity flag.
  ui::ShowOptionMark(settings::kCheckResultFlag);
  ui::MenuOption("M", "Mark topics found by C");
  ui::MenuOption("J", "Mark/reply to old topics");
  ui::MenuOption("T", "Start new topic");
  ui::MenuOption("U", "Update topic list");

  // The second column of the menu starts at column 40, row 4.
  ui::state.LeftMargin = 40;
  ui::MoveCursorAbsolute(40, 4);
  ui::MenuHeading("Message management:");
  ui::ShowOptionMark(settings::kNewMessagesFlag);
  ui::MenuOption("R", "Read and reply to messages");
  ui::MenuOption("E", "Edit or delete replies/new topics");
  ui::MenuHeading("Miscellaneous:");
  ui::MenuOption("B", "View bulletin");
  ui::MenuHeading("Navigation:");
  ui::MenuOption("  \x1B", "Previous GuildHouse");
  ui::MenuOption("  \x1A", "Next GuildHouse");
  // The library section is offered only when the entry's page is not kNoLibraryPage.
  if (entry.Page != settings::kNoLibraryPage) ui::MenuOption("  \x19", "Software Library section");
  ui::MenuOption(" F2", "Go to OV Mail menu");
  ui::MenuOption(" F3", "Go to Miscellaneous Options");
  ui::MenuOption(" F4", "Go to Terminal menu");
  ui::MenuOption("Esc", "Return to Main menu");
  ui::PlaceCommandCursor();
}

// G and H: on line at the board or the conference, then terminal mode with the call up.
void LogOnTo(bool conference) {
  const settings::GuildHouseEntry& entry = settings::CurrentEntry();
  comm::session.Aborted = false;
  comm::BeginOnlineScreen();
  ui::ShowStatus(entry.WorkFileBase + " BBS");
  // Choice 2 of the page is the conference and choice 1 the board.
  const bool reached = comm::GoToPage(entry.Page + (conference ? ";2" : ";1"));
  // RTC mode is toggled only when it is off, since the toggle flips it.
  if (conference && reached && !comm::session.RtcMode) comm::ToggleRtcMode();
  comm::EndOnlineScreen();
  // Terminal mode follows whether or not the page was reached.
  state.NavigationCode = settings::kToTerminalMode;
}

// The GuildHouse beside the current one; the Mail menu past either end.
void ToNeighbour(int step) {
  const int next = state.CurrentGuildHouse + step;
  // GuildHouses are numbered from 1. Example: Left at GuildHouse 1 gives 0, which goes to the Mail
  // menu, and so does Right at the last GuildHouse.
  state.NavigationCode =
      next < 1 || next > settings::GuildHouses.GuildHouseCount ? settings::kToMailMenu : next;
}

// Pass 2 works through every GuildHouse: the topic list and library index of this one must
// not stand in for theirs.
void RunPassTwo() {
  FreeTopicList();
  library::FreeLibraryIndex();
  // The hook may be unset, and then nothing runs after the lists are freed.
  if (script::passHooks.RunAutomaticPassTwo) script::passHooks.RunAutomaticPassTwo();
}

void StartNewTopic() {
  int16_t category = 0;
  if (!ChooseCategory(category)) return;
  mail::state.CurrentMessageStart = 0;  // no message in view to quote
  mail::state.CurrentMessageEnd = 0;
  mail::NewItem(false, true, category, 0, false);
}

// An extended key; true when the menu is to be drawn afresh.
bool ExtendedKey(uint8_t code) {
  switch (code) {
    case kAltM:
      return MarkTopics();
    case scan::kLeft:
      ToNeighbour(-1);
      return false;
    case scan::kRight:
      ToNeighbour(1);
      return false;
    case scan::kDown:
      // Sending the same GuildHouse number with section 2 reopens this GuildHouse at its library
      // section.
      state.GuildHouseSection = 2;
      state.NavigationCode = state.CurrentGuildHouse;
      return false;
    case scan::F(2):
      state.NavigationCode = settings::kToMailMenu;
      return false;
    case scan::F(3):
      state.NavigationCode = settings::kToMiscOptionsMenu;
      return false;
    case scan::F(4):
      state.NavigationCode = settings::kToTerminalMenu;
      return false;
    default:
      return false;
  }
}

// An ordinary key, upper-cased; true when the menu is to be drawn afresh.
bool CommandKey(uint8_t key) {
  settings::GuildHouseEntry& entry = settings::CurrentEntry();
  switch (key) {
    case 'A':
    case 'N':
      // The key is captured by value because the lambda runs inside RunBoardCommand.
      RunBoardCommand("Getting new messages", [key] { DownloadNewMessages(key == 'N'); });
      return true;
    case 'C':
      RunBoardCommand("", [] { CheckNewMessages(); });
      return true;
    case 'O':
      PendingOperationsCommand();
      return true;
    case 'G':
    case 'H':
      LogOnTo(key == 'H');
      return false;
    case '1':
      state.NavigationCode = settings::kToAutomaticPassOne;
      return false;
    case '2':
      RunPassTwo();
      return true;
    case 'M':
      // The flag is cleared before the origin test, so the mark goes even when marking is refused.
      entry.ActivityFlags[settings::kCheckResultFlag] = false;
      if (entry.TopicMarkOrigin == kCheckOrigin) return MarkTopics();
      ui::MessageBox("This operation must be preceded by \"C\" above.");
      return true;  // the mark beside the line has gone
    case 'J':
      // Marking from the whole list needs the user's confirmation of that origin first.
      return ConfirmMarkOrigin(kWholeListOrigin) && MarkTopics();
    case 'T':
      StartNewTopic();
      return true;
    case 'U':
      UpdateTopicList();
      return true;
    case 'R':
      // The topic list is loaded before off-line reading or editing, which work from it.
      LoadTopicList();
      mail::ReadMessagesOffline(false);
      return true;
    case 'E':
      LoadTopicList();
      mail::EditList(false);
      return true;
    case 'B':
      // Viewing the bulletin file leaves the menu undrawn again.
      util::FileReader(settings::CurrentWorkFile(".BTN"), "");
      return false;
    default:
      return false;
  }
}

}  // namespace

void BulletinBoardMenu() {
  // Main menu is the default destination, so Esc, or any key that sets nothing, returns there.
  state.NavigationCode = settings::kToMainMenu;
  bool redraw = true;
  for (;;) {
    if (redraw) DrawMenu();
    ui::state.HelpTopic = "Bulletin Board menu";
    ui::state.HelpItem = 0;
    comm::WaitKeyWithStatus();
    const uint8_t key = ui::UpperCaseKey(ui::GetKey());
    if (key == ui::kEsc) return;
    // A key of 0 announces an extended key, whose code is read next.
    redraw = key == 0 ? ExtendedKey(ui::ReadKeyCode()) : CommandKey(key);
    if (state.NavigationCode != settings::kToMainMenu) return;
  }
}

}  // namespace quillon::board

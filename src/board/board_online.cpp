/*
 * Frames each board command as one call and moves an existing call to a GuildHouse's board without
 * a fresh page change when the last prompt shows it is already there. RunNewMessageOptions records
 * each board it reaches in state.LastBoardPage, and GoToBoard compares against that page on the
 * next letter.
 */
#include "board/board_online.h"

#include "board/board_state.h"
#include "board/new_message_check.h"
#include "board/new_messages.h"
#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "ui/menu_screen.h"

namespace quillon::board {
namespace {

using comm::session;

// The Bulletin Board of a GuildHouse is choice 1 of its page.
std::string BoardPage(const std::string& page) {
  return page + ";1";
}

}  // namespace

void RunBoardCommand(const std::string& status, const std::function<void()>& operation) {
  // A stale abort is cleared so that it cannot skip the operation or the log-off.
  session.Aborted = false;
  comm::BeginOnlineScreen();
  if (!status.empty()) ui::ShowStatus(status);
  bool ok = comm::GoToPage(BoardPage(settings::CurrentEntry().Page));
  if (ok) {
    operation();
    // After an abort there is no log-off, and the line below leaves the user in terminal mode.
    if (!session.Aborted) ok = comm::LogOff();
  }
  comm::EndOnlineScreen();
  if (session.Aborted || !ok) settings::state.NavigationCode = settings::kToTerminalMode;
}

bool GoToBoard(const std::string& page) {
  // Without a carrier, or when the call was last at another board, only a full page change is
  // trusted.
  if (!comm::CarrierDetect() || page != state.LastBoardPage) return comm::GoToPage(BoardPage(page));
  const std::string& line = session.CurrentLine;
  // At the page's own prompt, choice 1 enters the board.
  if (comm::LineStartsWith("P " + page + settings::Config.PromptChar))
    return comm::SendCommand("1");
  // A current line beginning with a digit 1-9 is taken as the call already standing at the board.
  if (!line.empty() && line[0] >= '1' && line[0] <= '9') return true;
  return comm::GoToPage(BoardPage(page));
}

void RunNewMessageOptions(bool withCheck) {
  const std::string page = settings::CurrentEntry().Page;
  for (char letter : settings::CurrentEntry().PassOneOptions) {
    if (session.Aborted) return;
    if (letter != 'A' && letter != 'N' && (letter != 'C' || !withCheck)) continue;
    if (!GoToBoard(page)) continue;
    // Recorded before the work so that the next letter for the same page can reuse the position.
    state.LastBoardPage = page;
    if (letter == 'C') {
      CheckNewMessages();
    } else if (!DownloadNewMessages(letter == 'N') && !session.Aborted && comm::CarrierDetect()) {
      comm::NoteFailedStep("The new messages of " + settings::EntryName(settings::CurrentEntry()) +
                           " were not all stored.");
    }
  }
}

}  // namespace quillon::board

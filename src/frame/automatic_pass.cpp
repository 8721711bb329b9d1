#include "frame/automatic_pass.h"

#include <functional>

#include "board/board_online.h"
#include "board/board_state.h"
#include "board/pending_operations.h"
#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "frame/pass_summary.h"
#include "library/library_check.h"
#include "library/library_notices.h"
#include "mail/mail_sending.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"

namespace quillon::frame {
namespace {

using comm::session;

// Pass 1's work at the current GuildHouse: its pending board work, the new-message letters, its
// pending library work, the library check. A pending step that failed (without an abort) keeps
// its marks for the next call; the new-message check and the library check would write fresh
// mark files over them, so neither runs for this GuildHouse in this pass.
void PassOneAtGuildHouse() {
  const settings::GuildHouseEntry& entry = settings::CurrentEntry();
  const std::string page = entry.Page;
  board::state.ContinueVisit = true;
  if (!session.Aborted) board::PerformPendingOperations(true);
  bool marksKept = !board::state.ContinueVisit;
  board::RunNewMessageOptions(!marksKept);
  if (!session.Aborted) board::PerformPendingOperations(false);
  marksKept = marksKept || !board::state.ContinueVisit;
  for (char letter : entry.PassOneOptions) {
    if (session.Aborted) break;
    if (letter != 'D' || page == settings::kNoLibraryPage || marksKept) continue;
    board::state.LastBoardPage.clear();
    library::CheckLibraryForNewFiles();
    // A damaged table or index is told where the pass's work is shown, not left for later.
    library::ShowNoticesOnline();
  }
}

void PassTwoAtGuildHouse() {
  board::PerformPendingOperations(true);
  board::PerformPendingOperations(false);
}

// A pass is one call: while it runs, a call that was up and is lost ends it (Aborted) instead
// of being made again by the next step.
class SingleCall {
 public:
  SingleCall() : was_(session.SingleCall), wasUp_(session.SingleCallUp) {
    session.SingleCall = true;
    session.SingleCallUp = comm::CarrierDetect();
  }
  ~SingleCall() {
    session.SingleCall = was_;
    session.SingleCallUp = wasUp_;
  }
  SingleCall(const SingleCall&) = delete;
  SingleCall& operator=(const SingleCall&) = delete;

 private:
  bool was_;
  bool wasUp_;
};

// The frame both passes share: the mail, each GuildHouse in turn, the log-off.
void RunPass(const std::function<void()>& atGuildHouse) {
  session.Aborted = false;
  const SingleCall singleCall;
  comm::BeginOnlineScreen();
  const int count = settings::GuildHouses.GuildHouseCount;
  PassSummary summary(count);
  const int remembered = settings::state.CurrentGuildHouse;
  settings::state.CurrentGuildHouse = settings::kMailEntry;
  // A call lost in an entry's work ends the pass there, not at the next entry's first page
  // change: the summary names the entry where it happened.
  summary.Begin();
  mail::SendMail();
  if (!session.Aborted) comm::SingleCallLost();
  summary.End();
  for (int i = 1; i <= count && !session.Aborted; ++i) {
    settings::state.CurrentGuildHouse = i;
    board::state.LastBoardPage.clear();
    summary.Begin();
    atGuildHouse();
    if (!session.Aborted) comm::SingleCallLost();
    summary.End();
  }
  settings::state.CurrentGuildHouse = remembered;
  if (!session.Aborted) {
    summary.BeginMailReading();
    session.Aborted = !comm::LogOff();
    summary.EndMailReading();
  }
  comm::EndOnlineScreen();
  if (session.Aborted) settings::state.NavigationCode = settings::kToTerminalMode;
  KeepPassSummary(summary);
}

}  // namespace

void RunAutomaticPassOne() {
  RunPass(PassOneAtGuildHouse);
}

void RunAutomaticPassTwo() {
  RunPass(PassTwoAtGuildHouse);
}

}  // namespace quillon::frame

/*
 * Carries out one GuildHouse visit's waiting work. PendingOperationsCommand opens the on-line
 * screen, runs the board section and then the library section, and logs off. The helpers enter the
 * board once per pass, choose categories and capture topic listings. ContinueVisit is reset at the
 * start of each section and carries a step's failure on to the steps after it.
 */
#include "board/pending_operations.h"

#include <cstdint>

#include "board/board_online.h"
#include "board/board_state.h"
#include "board/pending_visit.h"
#include "comm/line_words.h"
#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "library/library_operations.h"
#include "mail/capture_engine.h"
#include "mail/mail_state.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "ui/menu_screen.h"
#include "ui/text_utils.h"

namespace quillon::board {
namespace {

using comm::session;

// Only ASCII digits are accepted: "12" passes, while an empty page or "1a" does not.
bool PageIsNumber(const std::string& page) {
  if (page.empty()) return false;
  for (char c : page) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool EnterBulletinBoard(bool& entered) {
  // Later calls in the same pass send no command.
  if (entered) return true;
  const std::string page = settings::CurrentEntry().Page;
  if (!GoToBoard(page)) return false;
  state.LastBoardPage = page;
  entered = true;
  return true;
}

bool AtCategory(int category) {
  // The prompt begins with the category number: "3 ..." matches category 3.
  return comm::FirstWord(session.CurrentLine) == std::to_string(category);
}

bool SetCategory(int category) {
  if (!comm::SendCommand("SET " + std::to_string(category))) return false;
  std::string answer = comm::RxLineBack(1);
  // The answer line before the prompt fails the choice when it starts with "No", or when what
  // follows its first two words is exactly "not Available".
  if (comm::FirstWord(answer) == "No") return false;
  ui::NextWord(answer);
  ui::NextWord(answer);
  return answer != "not Available";
}

bool CaptureTopicMessages(const std::string& endPrompt, int category) {
  settings::GuildHouseEntry& entry = settings::CurrentEntry();
  bool whole = mail::CaptureMessages(entry.WorkFileBase, ".MSG", ".KEY", mail::kTopicHeaderWord,
                                     mail::kBoardSeparator, mail::kBoardSeparatorAfterReply,
                                     endPrompt, "Category " + std::to_string(category));
  // The flag is set even when the capture lost lines, as long as some messages came.
  if (mail::state.MessagesCaptured) entry.ActivityFlags[settings::kNewMessagesFlag] = true;
  return whole;
}

void PerformPendingOperations(bool boardSection) {
  settings::GuildHouseEntry& entry = settings::CurrentEntry();
  if (!PageIsNumber(entry.Page)) return;
  state.ContinueVisit = true;
  ui::ShowStatus(entry.WorkFileBase + " GuildHouse");
  // Comparing with this count shows whether a failing step already noted itself.
  const int failedBefore = session.FailedSteps;
  if (!boardSection) {
    library::PerformLibraryOperations(state.ContinueVisit);
  } else {
    // A failed item stays waiting and ends the sending; the marked topics still come.
    if (!session.Aborted) SendBoardItems();
    if (state.ContinueVisit && !session.Aborted) DownloadMarkedTopics();
  }
  // A step that stopped the visit is told, unless it told itself or the call was lost (which
  // ends the pass with a word of its own).
  if (!state.ContinueVisit && !session.Aborted && comm::CarrierDetect() &&
      session.FailedSteps == failedBefore) {
    comm::NoteFailedStep("A command at " + settings::EntryName(entry) +
                         " failed: the work left there waits for the next call.");
  }
}

void PendingOperationsCommand() {
  session.Aborted = false;
  comm::BeginOnlineScreen();
  state.LastBoardPage.clear();
  PerformPendingOperations(true);
  PerformPendingOperations(false);
  // Log-off is tried only after a visit that was not aborted; if it fails, the visit counts as
  // aborted, so the user ends in terminal mode.
  if (!session.Aborted && !comm::LogOff()) session.Aborted = true;
  comm::EndOnlineScreen();
  if (session.Aborted) settings::state.NavigationCode = settings::kToTerminalMode;
}

}  // namespace quillon::board

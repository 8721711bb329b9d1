/*
 * Moves an on-line session into the service's mail area and captures the mail waiting there.
 * EnterMailCommands and EnterFileLetterUpload test the current prompt line to choose the shortest
 * route. That route is a command from the mail commands or the mail page, or else a jump to the
 * page with the choice appended. ReadMailOnline captures the mail into the MAIL files, flags the
 * Mail entry when messages came and may fetch attached files. InstallMailHooks makes it the
 * session's handler for announced mail.
 */
#include "mail/mail_online.h"

#include <string>

#include "comm/log_on.h"
#include "comm/serial_port.h"
#include "comm/session_hooks.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "mail/capture_engine.h"
#include "mail/mail_file_queue.h"
#include "mail/mail_state.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "ui/menu_screen.h"

namespace quillon::mail {
namespace {

using comm::LineStartsWith;
using comm::session;

constexpr char kMailPromptChar = '?';

bool AtMailPage() {
  return LineStartsWith(std::string("P ") + kMailPage);
}

bool AtMailCommands() {
  return LineStartsWith("Com");
}

// A GuildHouse's Bulletin Board prompt begins with its category number.
bool AtBoardPrompt() {
  const std::string& line = session.CurrentLine;
  return !line.empty() && line[0] >= '1' && line[0] <= '9';
}

}  // namespace

bool EnterMailCommands() {
  if (AtMailCommands()) return true;
  if (AtMailPage()) return comm::SendCommandWithPrompt("9", kMailPromptChar);
  // The configured prompt character is set to '?' for the jump and put back afterwards, whether or
  // not the jump succeeded.
  char& promptChar = settings::Config.PromptChar;
  char saved = promptChar;
  promptChar = kMailPromptChar;
  bool ok = comm::GoToPage(std::string(kMailPage) + ";9");
  promptChar = saved;
  return ok;
}

bool EnterFileLetterUpload() {
  // From the mail commands, EXI goes back first, and a failed send stops here.
  if (AtMailCommands() && !comm::SendCommand("EXI")) return false;
  if (AtMailPage()) return comm::SendCommand("11");
  return comm::GoToPage(std::string(kMailPage) + ";11");
}

void ReadMailOnline() {
  ui::ShowStatus("Reading mail");
  if (AtBoardPrompt() && !comm::SendCommand("EXI")) return;
  // The prompt line current before the listing is the one that ends the capture.
  const std::string endPrompt = session.CurrentLine;
  session.MailWaiting = false;
  // The command is LIST from the mail commands and READ from anywhere else.
  comm::SendLine(AtMailCommands() ? "LIST" : "READ");
  // The rest of the command's line (its echo) is not part of the mail.
  comm::WaitFor("\r");
  CaptureMessages("MAIL", ".MSG", ".KEY", kMailHeaderWord, kMailSeparator, "", endPrompt);
  settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(settings::kMailEntry);
  if (state.MessagesCaptured) entry.ActivityFlags[settings::kNewMessagesFlag] = true;
  bool filesReceived = true;
  // Files are fetched only when AutoXmodem is set and at least one captured letter has a file.
  if (!state.FileLetters.empty() && settings::Config.AutoXmodem)
    filesReceived = DownloadAttachedFiles();
  // A file left in the queue keeps its message on the status line.
  if (filesReceived) ui::ShowStatus("");
}

void InstallMailHooks() {
  comm::hooks.ReadWaitingMail = ReadMailOnline;
}

}  // namespace quillon::mail

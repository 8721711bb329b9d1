/*
 * Sends one download command and captures its listing into the GuildHouse's message base,
 * repeating the whole step while the service rejects it.
 */
#include "board/new_messages.h"

#include <string>

#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "mail/capture_engine.h"
#include "mail/mail_state.h"
#include "settings/guildhouse_table.h"
#include "ui/menu_screen.h"

namespace quillon::board {

bool DownloadNewMessages(bool repliedOnly) {
  settings::GuildHouseEntry& entry = settings::CurrentEntry();
  ui::ShowStatus(entry.WorkFileBase + " messages");
  bool ok = comm::RepeatWhileRejected([&entry, repliedOnly] {
    // The line on screen now is the prompt, so seeing it again ends the listing.
    std::string endPrompt = comm::session.CurrentLine;
    comm::SendLine(repliedOnly ? "REA ALL NEW MAR NOR CAT=1-99" : "BRO NOR");
    // Topic subjects are captured only during this one capture and switched off right after.
    mail::state.CaptureTopicSubjects = true;
    bool whole =
        mail::CaptureMessages(entry.WorkFileBase, ".MSG", ".KEY", mail::kTopicHeaderWord,
                              mail::kBoardSeparator, mail::kBoardSeparatorAfterReply, endPrompt);
    mail::state.CaptureTopicSubjects = false;
    // The flag is set whenever messages came, even when the listing was not stored whole.
    if (mail::state.MessagesCaptured) entry.ActivityFlags[settings::kNewMessagesFlag] = true;
    return whole;
  });
  ui::ShowStatus("");
  return ok;
}

}  // namespace quillon::board

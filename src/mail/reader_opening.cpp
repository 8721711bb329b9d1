// The read mark and the automatic save: opening an unread base with "Auto-save messages?" on
// appends the whole message file to the input archive first, and only a save that succeeded
// lets the base be marked read. A base marked read is replaced by the next capture, so messages
// that never reached the archive must stay unread.
#include "mail/file_copy.h"
#include "mail/message_base_reader.h"
#include "mail/reader_run.h"
#include "settings/guildhouse_table.h"
#include "ui/message_box.h"

namespace quillon::mail {

void AutoSaveAndMarkRead(ReaderRun& run, const std::string& messageFile) {
  const settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(run.Entry);
  const bool autoSave = !run.Library() && entry.AutoSave && !entry.InputArchive.empty();
  run.AutoSaveMark = autoSave ? "Saved" : "";
  if (autoSave && !IsMarkedRead() && !AppendFile(messageFile, entry.InputArchive)) {
    run.AutoSaveMark = "Error";
    ui::MessageBox("The new messages could not be saved to " + entry.InputArchive +
                   "; they stay unread.");
    return;
  }
  MarkRead();
}

}  // namespace quillon::mail

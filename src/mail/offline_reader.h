// The off-line reader: the messages the capture engine stored, one at a time in a scrolling
// window, in three modes: a GuildHouse's bulletin-board messages, mail, and the long
// descriptions of library files browsed on line, which the user marks for download.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quillon::mail {

// Reads the message base of the current GuildHouse (CurrentGuildHouse; 0 is mail) until the
// user leaves: <WorkFileBase>.MSG / .KEY, or in library mode .BRO / .BKY. Opening marks the
// base read, so that the next capture replaces it. The Bulletin Board menu loads the topic list
// first, for the topic names. The reader opens on message firstMessage (1 = the first; one past
// the last shows the last).
void ReadMessagesOffline(bool libraryMode, int32_t firstMessage = 1);

// What the reader's X key calls: the export of the message in view (its lines first .. end - 1)
// or of the whole base, into a mail file or folder of the user's choice. The search subsystem,
// which writes the mail formats, installs it; without it the key does nothing.
struct ReaderHooks {
  std::function<void(const std::string& messageFile, int32_t first, int32_t end)> ExportMessages;
};
extern ReaderHooks readerHooks;

// The message file the reader opens for the current GuildHouse.
std::string ReaderMessageFile(bool libraryMode);

}  // namespace quillon::mail

// The off-line reader: the messages the capture engine stored, one at a time in a scrolling
// window, in three modes: a GuildHouse's bulletin-board messages, mail, and the long
// descriptions of library files browsed on line, which the user marks for download.
#pragma once

#include <string>

namespace quillon::mail {

// Reads the message base of the current GuildHouse (CurrentGuildHouse; 0 is mail) until the
// user leaves: <WorkFileBase>.MSG / .KEY, or in library mode .BRO / .BKY. Opening marks the
// base read, so that the next capture replaces it. The Bulletin Board menu loads the topic list
// first, for the topic names.
void ReadMessagesOffline(bool libraryMode);

// The message file the reader opens for the current GuildHouse.
std::string ReaderMessageFile(bool libraryMode);

}  // namespace quillon::mail

// The main menu's search: one query over the messages of every GuildHouse, the mail and the
// input archives; the results list shows each message's GuildHouse, topic, author, date and
// the line that matched, and Enter opens the message in the off-line reader (a message found
// only in an archive in the file reader, at its first line).
#pragma once

namespace quillon::search {

inline constexpr const char* kSearchHelpTopic = "Search all messages";

void SearchScreen();

}  // namespace quillon::search

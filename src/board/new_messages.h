// The download of a GuildHouse's new messages into its message base: all of them ("BRO NOR")
// or those in the topics the user replied to ("REA ALL NEW MAR NOR CAT=1-99").
#pragma once

namespace quillon::board {

// On line at the GuildHouse's Bulletin Board. The topic subjects seen update the topic list;
// flag 1 is set when messages were captured. False when the service kept rejecting the
// command, Esc ended it, or a file error lost lines.
bool DownloadNewMessages(bool repliedOnly);

}  // namespace quillon::board

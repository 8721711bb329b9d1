// The pending operations of a GuildHouse visit: everything prepared off line for one section of
// the current GuildHouse carried out in one visit. For the Bulletin Board the waiting replies,
// new topics and messages by mail of its outgoing-items file, then the marked topics of its
// topic mark file (downloads and ignores).
#pragma once

namespace quillon::board {

// The pending operations of one section of the current GuildHouse; nothing when its page is not
// a number. Goes on line when needed and leaves the call up.
void PerformPendingOperations(bool boardSection);

// Menu key O of both section menus: both sections of the current GuildHouse, then log-off. An
// abort or a failed log-off leaves the user in terminal mode.
void PendingOperationsCommand();

}  // namespace quillon::board

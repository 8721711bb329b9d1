// Going on line for the Bulletin Board: the frame of the board's on-line commands, the way to
// a GuildHouse's board within a call, and the new-message work that a GuildHouse's pass-1
// option letters ask for.
#pragma once

#include <functional>
#include <string>

namespace quillon::board {

// A whole call for one of the board's commands: on line at the current GuildHouse's Bulletin
// Board, the operation, log-off. The status text is shown first when not empty. A failed page
// change, an abort or a failed log-off leave the user in terminal mode with the call as it is.
void RunBoardCommand(const std::string& status, const std::function<void()>& operation);

// Brings the call to the Bulletin Board of the GuildHouse with that page, going on line when
// there is no call.
bool GoToBoard(const std::string& page);

// The current GuildHouse's option letters, in the order typed: "A" downloads all new messages,
// "N" those in topics replied to, "C" checks for new messages (only `withCheck`: the check
// writes a fresh topic mark file); other letters are not board work. Stops at an abort.
void RunNewMessageOptions(bool withCheck);

}  // namespace quillon::board

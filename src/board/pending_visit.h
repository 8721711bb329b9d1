// The pieces of one visit's pending operations that its steps share: the way to the board,
// the choice of a category, and the category line that files captured messages.
#pragma once

#include <string>

namespace quillon::board {

// Makes sure the call is at the current GuildHouse's Bulletin Board, at most once per pass
// (entered is the pass's own flag). Success sets LastBoardPage.
bool EnterBulletinBoard(bool& entered);

// True when the board prompt already shows the category.
bool AtCategory(int category);

// "SET n"; true when the prompt came back and the category can be used (the service did not
// answer that there is no such category, or that it is not available to this member).
bool SetCategory(int category);

// Captures the listing that follows a REA command in the category into the GuildHouse's message
// base up to the prompt line endPrompt, the line "Category n" first, so that the messages are
// filed under their category; sets the new-messages flag when messages came. False when the
// capture lost lines.
bool CaptureTopicMessages(const std::string& endPrompt, int category);

// Sends the current GuildHouse's waiting board items, in order, until one fails (it stays
// waiting, as do those after it); then tidies the outgoing-items file.
void SendBoardItems();

// Carries out the current GuildHouse's topic mark file; clears ContinueVisit on a failure.
void DownloadMarkedTopics();

}  // namespace quillon::board

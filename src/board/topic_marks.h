// Topic marks: the marking screen, where the user chooses for each topic of the topic mark file
// what the next call does in it, and the two ways the file comes about (the new-message check,
// or every topic of the topic list).
#pragma once

namespace quillon::board {

// The marking screen for the current GuildHouse's <WorkFileBase>.TMK. On leaving, the usual
// marks of the topic list follow the "IGN" and "NEW" marks and flag 3 says whether any topic is
// marked. True when the screen was drawn over (the calling menu draws itself again).
bool MarkTopics();

// <WorkFileBase>.TMK made from the whole topic list: every topic marked "KEEP", no counts.
// False (after a message) when the file could not be written.
bool CreateTopicMarks();

// Whether marking with the origin may go ahead: marks of another origin are overwritten only
// when the user agrees. For the whole list ('J') the new mark file is made.
bool ConfirmMarkOrigin(char origin);

}  // namespace quillon::board

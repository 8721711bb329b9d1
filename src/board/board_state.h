// The globals of the bulletin board subsystem.
#pragma once

#include <string>

namespace quillon::board {

struct State {
  // The page of the GuildHouse whose Bulletin Board the call is at, or empty; only a hint,
  // cleared when a pass over the GuildHouses begins.
  std::string LastBoardPage;
  // While a visit's pending operations run: false once a step failed, so that every later step
  // of the visit (the library's too) is skipped.
  bool ContinueVisit = true;
};

extern State state;

// Resets the state and the topic list in memory.
void InitialiseBoard();

}  // namespace quillon::board

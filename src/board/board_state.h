// The globals of the bulletin board subsystem.
#pragma once

#include <string>

namespace quillon::board {

struct State {
  // The page of the GuildHouse whose Bulletin Board the call is at, or empty; only a hint,
  // cleared when a pass over the GuildHouses begins.
  std::string LastBoardPage;
};

extern State state;

void InitialiseBoard();

}  // namespace quillon::board

/*
 * Holds the board's single State; InitialiseBoard restores its defaults.
 */
#include "board/board_state.h"

namespace quillon::board {

State state;

void InitialiseBoard() {
  state = State{};
}

}  // namespace quillon::board

#include "board/board_state.h"

#include "board/topic_list.h"

namespace quillon::board {

State state;

void InitialiseBoard() {
  state = State{};
  InitialiseTopicList();
}

}  // namespace quillon::board

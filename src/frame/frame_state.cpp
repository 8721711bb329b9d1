#include "frame/frame_state.h"

namespace quillon::frame {

State state;

}  // namespace quillon::frame

// The conditions of IF.
#pragma once

#include "script/interpreter.h"

namespace quillon::script {

// Reads the condition after IF and tells whether it holds. A wrong condition is a script
// error (which ends the level); the result is then true, so that nothing is skipped.
bool ConditionHolds(Level& level);

}  // namespace quillon::script

/*
 * Defines the one State object holding the program frame's globals.
 */
#include "settings/program_state.h"

namespace quillon::settings {

State state;

}  // namespace quillon::settings

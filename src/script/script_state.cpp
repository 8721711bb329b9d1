/*
 * Holds the single script state and pass hooks; InitialiseScripts resets the state and installs
 * the log-on hook.
 */
#include "script/script_state.h"

#include "comm/session_hooks.h"
#include "script/interpreter.h"

namespace quillon::script {

State state;
PassHooks passHooks;

void InitialiseScripts() {
  state = State{};
  comm::hooks.RunLogonScript = RunLogonScript;
}

}  // namespace quillon::script

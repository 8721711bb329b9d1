#include "comm/session_hooks.h"

namespace quillon::comm {

SessionHooks hooks;

}  // namespace quillon::comm

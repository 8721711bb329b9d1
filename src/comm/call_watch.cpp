/*
 * Remembers at construction whether the carrier or a logged-on call was up; Lost then needs the
 * carrier gone.
 */
#include "comm/call_watch.h"

#include "comm/serial_port.h"
#include "comm/session_state.h"

namespace quillon::comm {

CallWatch::CallWatch() : up_(CarrierDetect() || session.CallUp) {}

bool CallWatch::Lost() const {
  return up_ && !CarrierDetect();
}

}  // namespace quillon::comm

/*
 * Holds the mail subsystem's one shared state and resets it.
 */
#include "mail/mail_state.h"

#include "mail/message_base_reader.h"

namespace quillon::mail {

State state;

void InitialiseMail() {
  state = State{};
  CloseMessageBaseFiles();
}

}  // namespace quillon::mail

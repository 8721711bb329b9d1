#include "mail/mail_state.h"

#include "mail/message_base_reader.h"
#include "mail/topic_list.h"

namespace quillon::mail {

State state;

void InitialiseMail() {
  state = State{};
  InitialiseTopicList();
  CloseMessageBaseFiles();
}

}  // namespace quillon::mail

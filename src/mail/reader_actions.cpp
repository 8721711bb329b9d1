// The actions on the message in view that the outgoing items and the address list carry out:
// reply, forward, and the author into the address list.
#include <cstdint>
#include <string>

#include "mail/address_screens.h"
#include "mail/message_layout.h"
#include "mail/outgoing_items.h"
#include "mail/reader_run.h"

namespace quillon::mail {

void ReplyToMessage(ReaderRun& run) {
  if (run.Library()) return;
  NewItem(run.Mode == ReaderMode::Mail, false, static_cast<int16_t>(run.Topic.category),
          static_cast<int16_t>(run.Topic.topic), false);
  ShowMessageNumber(run, run.c);
}

void ForwardMessage(ReaderRun& run) {
  if (run.Library()) return;
  if (run.Mode == ReaderMode::Mail) {
    ForwardLetter();
  } else {
    ForwardByMail();
  }
  ShowMessageNumber(run, run.c, run.t);
}

void AddAuthorToAddressList(ReaderRun& run) {
  if (run.Library()) return;
  std::string address, name;
  if (FindAuthor(run.Mode, run.Bounds.h, run.Bounds.e, address, name)) AddAddress(address, name);
}

}  // namespace quillon::mail

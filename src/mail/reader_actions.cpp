// The actions on the message in view that other parts of the program carry out through the
// reader's hooks: reply, forward, and the author into the address list.
#include "mail/message_base_reader.h"
#include "mail/reader_hooks.h"
#include "mail/reader_run.h"
#include "ui/text_utils.h"

namespace quillon::mail {

void ReplyToMessage(ReaderRun& run) {
  if (run.Library()) return;
  if (!readerHooks.Reply) {
    ShowReaderStatus(run, "Reply is not available yet.");
    return;
  }
  readerHooks.Reply(run.Mode == ReaderMode::Mail, run.Topic.category, run.Topic.topic);
  ShowMessageNumber(run, run.c);
}

void ForwardMessage(ReaderRun& run) {
  if (run.Library()) return;
  const auto& forward =
      run.Mode == ReaderMode::Mail ? readerHooks.ForwardLetter : readerHooks.ForwardByMail;
  if (!forward) {
    ShowReaderStatus(run, "Forward is not available yet.");
    return;
  }
  forward();
  ShowMessageNumber(run, run.c, run.t);
}

void AddAuthorToAddressList(ReaderRun& run) {
  if (run.Library()) return;
  if (!readerHooks.AddAddress) {
    ShowReaderStatus(run, "The address list is not available yet.");
    return;
  }
  std::string address, name;
  if (FindAuthor(run.Mode, run.Bounds.h, run.Bounds.e, address, name)) {
    readerHooks.AddAddress(address, name);
  }
}

}  // namespace quillon::mail

// The actions on the message in view that other parts of the program carry out through the
// reader's hooks: reply, forward, and the author into the address list.
#include "mail/message_base_reader.h"
#include "mail/reader_hooks.h"
#include "mail/reader_run.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

// Line k when it belongs to the message in view; empty otherwise.
std::string MessageTextLine(const ReaderRun& run, int32_t k) {
  return k < run.Bounds.e ? MessageLine(k) : std::string();
}

// The author of the message in view: a board message names the address on the first line after
// the header that is not its subject or its "Message" line, with the name in brackets behind
// it; a letter has a "From:" line with the address and the name. False when there is none.
bool FindAuthor(const ReaderRun& run, std::string& address, std::string& name) {
  const int32_t h = run.Bounds.h;
  name.clear();
  if (run.Mode == ReaderMode::Mail) {
    std::string rest = MessageTextLine(run, h + 2);
    if (ui::NextWord(rest) != "From:") return false;
    address = ui::NextWord(rest);
    name = rest;
  } else {
    std::string rest;
    for (int32_t k = h + 1; k <= h + 3; ++k) {
      rest = MessageTextLine(run, k);
      address = ui::NextWord(rest);
      if (address != "Sub:" && address != "Message") break;
      address.clear();
    }
    size_t close = rest.rfind(']');
    if (rest.starts_with("[") && close != std::string::npos) name = rest.substr(0, close + 1);
  }
  return !address.empty();
}

}  // namespace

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
  if (FindAuthor(run, address, name)) readerHooks.AddAddress(address, name);
}

}  // namespace quillon::mail

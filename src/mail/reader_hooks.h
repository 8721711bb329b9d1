// The off-line reader's actions on the message in view that the outgoing items and the address
// list carry out: a reply, a forward, the author into the address list. Their code installs
// them at start-up; until then the reader says in its status line that the action is not
// available yet.
#pragma once

#include <functional>
#include <string>

namespace quillon::mail {

struct ReaderHooks {
  // A new item answering the message CurrentMessageStart .. CurrentMessageEnd: a letter in mail
  // mode, a bulletin-board reply in the message's category and topic otherwise.
  std::function<void(bool isMail, int category, int topic)> Reply;
  // The letter in view forwarded (mail mode).
  std::function<void()> ForwardLetter;
  // The bulletin-board message in view sent on by mail.
  std::function<void()> ForwardByMail;
  // The author of the message in view added to the address list.
  std::function<void(const std::string& address, const std::string& name)> AddAddress;
};

extern ReaderHooks readerHooks;

}  // namespace quillon::mail

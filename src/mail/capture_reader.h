// The capture engine's view of the line: the service's output taken in a line at a time
// through the session engine, until the prompt that ends the capture, a pause of the time-out,
// the loss of the carrier or Esc.
#pragma once

#include <string>

#include "comm/call_watch.h"

namespace quillon::mail {

class CaptureReader {
 public:
  explicit CaptureReader(const std::string& endPrompt);

  // Receives characters until a line ends (a carriage return), the prompt character is
  // followed by the prompt's silence (comm::PromptQuietSeconds), the current line equals the
  // end prompt, Esc, the time-out or the loss of the carrier.
  void ReadOneLine();
  // After the end prompt: true when more output follows within the prompt's silence (the text
  // only looked like the prompt) and reading must go on.
  bool OutputGoesOn();
  // After a carriage return: receives up to the line feed that follows it.
  void TakeLineFeed();
  // The reading is over: Esc, the time-out, the carrier, or a prompt.
  bool Ended() const;
  // The reading ended at the prompt.
  bool PromptSeen() const { return promptSeen_; }
  // The capture stops before the service has finished (it passed its bound): the line is
  // recovered as after a time-out.
  void GiveUp() { gaveUp_ = true; }
  // The listing did not end at its prompt: Esc, the time-out, the carrier, or the bound.
  bool Interrupted() const;
  // The time-out recovery after a capture that the time-out ended (or that gave up): a carriage
  // return to the service, and what it still sends is discarded until the line has been quiet
  // for two seconds, the time-out at most.
  void RecoverFromTimeOut() const;

 private:
  void TakePromptQuiet();
  // The keyboard is polled whenever the line pauses and between characters as they stream.
  void WatchKeyboard();

  const std::string& endPrompt_;
  comm::CallWatch call_;
  bool promptSeen_ = false;
  bool timedOut_ = false;
  bool carrierLost_ = false;
  bool gaveUp_ = false;
  int charactersSinceKeys_ = 0;
};

}  // namespace quillon::mail

// Whether the call an on-line wait began on has been lost. A wait that began with the carrier
// up, or while a call the program logged on to was up (it may have been lost before the wait
// began), gives up as soon as the carrier is gone and nothing received is left to read: a
// line that ended (a tcp: connection closed by its peer) sends nothing more, and waiting for
// the time-out would only hold the pass.
#pragma once

namespace quillon::comm {

class CallWatch {
 public:
  CallWatch();
  // The carrier is gone, and with it the call the wait began on.
  bool Lost() const;

 private:
  bool up_;
};

}  // namespace quillon::comm

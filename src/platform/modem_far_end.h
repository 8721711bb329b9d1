// The far end of a call of the built-in modem: whatever answers the dialled number. A TCP
// peer, a telnet BBS, a local program on its standard input and output, or a service running
// in the same process on the platform's clock all look alike to the modem.
//
// Contract (all times in seconds on the platform's clock, Platform::Now):
//  - State() tells whether the far end is still being reached (Dialling), has answered
//    (Connected), or has hung up or could not be reached (HungUp). Busy() says a HungUp far end
//    never answered because the line was busy.
//  - Send(byte, time): the modem puts each byte of the caller on the line in order; `time` is
//    when its last bit reaches the far end (bytes are paced at the line speed, so the times of
//    consecutive bytes are at least one byte time apart and never decrease).
//  - Peek(byte, due) shows the far end's next byte and the time it is due at the modem, which
//    takes it with Pop() once the clock has reached that time and paces it on to the program.
//    An in-process far end may show bytes due in the future; the modem asks again at that
//    time, which NextEventTime() must then report. A far end still Dialling has no bytes.
//  - HangUp(): the caller ends the call (ATH, DTR dropped, the modem reset); the far end
//    releases its connection and stays HungUp.
//  - PollFd/PollEvents/NextEventTime/Service work as for an EventSource: the modem hands them
//    through to the platform so that the far end's descriptor and timers wake the waits.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace quillon::platform {

class FarEnd {
 public:
  enum class Status { Dialling, Connected, HungUp };

  virtual ~FarEnd() = default;
  virtual Status State() const = 0;
  virtual bool Busy() const { return false; }
  virtual void Send(uint8_t byte, double time) = 0;
  virtual bool Peek(uint8_t& byte, double& due) = 0;
  virtual void Pop() = 0;
  virtual void HangUp() = 0;

  virtual int PollFd() const { return -1; }
  virtual short PollEvents() const;
  virtual double NextEventTime() const { return kForever; }
  virtual void Service(double now) = 0;
};

// A dialler for far ends that live in the same process (the stand-in service on the virtual
// clock, test peers). It is asked first for every dialled number and returns null for the
// numbers it does not answer; `now` is the time of the dial.
using InProcessDialer =
    std::function<std::unique_ptr<FarEnd>(const std::string& number, double now)>;
void SetInProcessDialer(InProcessDialer dialer);

}  // namespace quillon::platform

// What the server carries a line to: the service's call directly, or the modem bank in front of
// it. Both take received bytes with their time and give output with the time each byte is due
// (see core/call.h for the driving loop).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quillon::orviad {

class Call;

class LinePeer {
 public:
  virtual ~LinePeer() = default;
  virtual void Receive(std::string_view bytes, double now) = 0;
  virtual void Advance(double now) = 0;
  virtual double NextWakeTime() const = 0;
  virtual void TakeOutput(double now, std::string& out) = 0;
  // Bytes of output queued and not yet taken (paced, or held by XOFF).
  virtual std::size_t QueuedOutput() const = 0;
  // True when the far side has hung up and all of the output has been taken.
  virtual bool HungUp() const = 0;
};

// A line answered by the service at once, as a direct connection is.
std::unique_ptr<LinePeer> DirectLine(std::unique_ptr<Call> call);

}  // namespace quillon::orviad

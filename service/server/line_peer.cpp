/*
 * Wraps a service call as a LinePeer so the server drives a direct line exactly as it drives a
 * modem front: every override forwards unchanged to the owned Call, which answers at once.
 */
#include "server/line_peer.h"

#include "core/call.h"

namespace quillon::orviad {
namespace {

class Direct : public LinePeer {
 public:
  explicit Direct(std::unique_ptr<Call> call) : call_(std::move(call)) {}
  void Receive(std::string_view bytes, double now) override { call_->Receive(bytes, now); }
  void Advance(double now) override { call_->Advance(now); }
  double NextWakeTime() const override { return call_->NextWakeTime(); }
  void TakeOutput(double now, std::string& out) override { call_->TakeOutput(now, out); }
  std::size_t QueuedOutput() const override { return call_->QueuedOutput(); }
  bool HungUp() const override { return call_->HungUp(); }

 private:
  std::unique_ptr<Call> call_;
};

}  // namespace

// Takes ownership of the call; the peer lives as long as the line.
std::unique_ptr<LinePeer> DirectLine(std::unique_ptr<Call> call) {
  return std::make_unique<Direct>(std::move(call));
}

}  // namespace quillon::orviad

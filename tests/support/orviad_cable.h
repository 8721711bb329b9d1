// A serial cable from COM1 to the stand-in service's modem bank (orviad --modem), on the
// platform's clock: the program dials the bank with AT commands as it would over a tcp: cable,
// and the service's output reaches the program as fast as it is given, unpaced, the way a TCP
// connection delivers it. Raising DTR connects the cable, dropping it closes the connection;
// the carrier is the connection being open, as on a tcp: cable, so that the service's hang-up
// (or OrviadLine::DropAt) is an end of file the program must notice at once.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "core/call_options.h"
#include "core/service.h"
#include "platform/platform.h"
#include "platform/serial_backend.h"
#include "platform/serial_bus.h"
#include "server/modem_front.h"
#include "support/orviad_far_end.h"

namespace quillon::testing {

class OrviadCable : public platform::SerialBackend {
 public:
  OrviadCable(orviad::Service& service, orviad::CallOptions options,
              std::shared_ptr<OrviadLine> line)
      : service_(service), options_(std::move(options)), line_(std::move(line)) {}

  void SetDtr(bool on, double now) override {
    received_.clear();
    peer_.reset();
    if (on) peer_ = std::make_unique<orviad::ModemFront>(service_, options_, now);
  }
  void SetSpeed(long) override {}
  void Send(uint8_t byte, double now) override {
    if (!Carrier()) return;
    line_->Received += static_cast<char>(byte);
    line_->Times.push_back(now);
    peer_->Receive(std::string(1, static_cast<char>(byte)), now);
    if (line_->OnByte) line_->OnByte(byte);
  }
  bool Receive(uint8_t& byte, double) override {
    if (received_.empty()) return false;
    byte = received_.front();
    received_.pop_front();
    return true;
  }
  bool Carrier() const override {
    return peer_ && !peer_->HungUp() && platform::Current().Now() < line_->DropAt;
  }
  double NextReceiveTime() const override { return received_.empty() ? platform::kForever : 0; }
  double NextEventTime() const override {
    if (!Carrier()) return platform::kForever;
    return std::min(peer_->NextWakeTime(), line_->DropAt);
  }
  void Service(double now) override {
    if (!Carrier()) return;
    peer_->Advance(now);
    std::string bytes;
    peer_->TakeOutput(now, bytes);
    // A service fallen silent says nothing more, though the cable stays connected.
    if (now >= line_->SilentFrom) return;
    for (char c : bytes) received_.push_back(static_cast<uint8_t>(c));
  }

 private:
  orviad::Service& service_;
  orviad::CallOptions options_;
  std::shared_ptr<OrviadLine> line_;
  std::unique_ptr<orviad::ModemFront> peer_;
  std::deque<uint8_t> received_;
};

// Wires COM1 to a cable to the service.
inline void WireOrviadCable(orviad::Service& service, const orviad::CallOptions& options,
                            std::shared_ptr<OrviadLine> line) {
  platform::WireSerialBackend(1, std::make_unique<OrviadCable>(service, options, line));
}

}  // namespace quillon::testing

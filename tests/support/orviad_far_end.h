// The stand-in service in the same process, as the far end of the built-in modem: each call
// dialled to the service's number is a call of orviad's core, driven on the platform's clock,
// so that a whole call runs on virtual time. The call is answered a few seconds after the
// dial, as ringing and the modems' handshake take on a real line.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/call.h"
#include "core/service.h"
#include "platform/modem_far_end.h"

namespace quillon::testing {

// What a test sees of the calls: every byte the program sent, with its time.
struct OrviadLine {
  std::string Received;
  std::vector<double> Times;
  std::vector<double> DialTimes;  // when each call was dialled
  // Bytes the service sent towards the program.
  size_t SentBytes = 0;
  // Called with each byte the program sent (after it was recorded).
  std::function<void(uint8_t)> OnByte;
  // The service hangs up at this time (the carrier drops); for a carrier lost while idle.
  double DropAt = platform::kForever;
  // Seconds from the dial to the connection.
  double AnswerSeconds = 8;
  // From this time the service sends nothing more, the carrier staying up: a service that
  // never answers.
  double SilentFrom = platform::kForever;
};

class OrviadFarEnd : public platform::FarEnd {
 public:
  OrviadFarEnd(orviad::Service& service, double now, orviad::CallOptions options,
               std::shared_ptr<OrviadLine> line)
      : service_(service),
        options_(std::move(options)),
        line_(std::move(line)),
        answer_at_(now + line_->AnswerSeconds) {}

  Status State() const override {
    if (hung_up_) return Status::HungUp;
    if (!call_) return Status::Dialling;
    if (call_->HungUp()) return Status::HungUp;
    if (platform::Current().Now() >= line_->DropAt) return Status::HungUp;
    return Status::Connected;
  }
  void Send(uint8_t byte, double time) override {
    line_->Received += static_cast<char>(byte);
    line_->Times.push_back(time);
    if (call_) call_->Receive(std::string(1, static_cast<char>(byte)), time);
    if (line_->OnByte) line_->OnByte(byte);
  }
  bool Peek(uint8_t& byte, double& due) override {
    if (out_.empty() || out_.front().second >= line_->SilentFrom) return false;
    byte = out_.front().first;
    due = out_.front().second;
    return true;
  }
  void Pop() override {
    out_.pop_front();
    ++line_->SentBytes;
  }
  void HangUp() override { hung_up_ = true; }
  double NextEventTime() const override {
    if (hung_up_) return platform::kForever;
    if (!call_) return answer_at_;
    double next = out_.empty() || out_.front().second >= line_->SilentFrom ? call_->NextWakeTime()
                                                                           : out_.front().second;
    return std::min(next, line_->DropAt);
  }
  void Service(double now) override {
    if (hung_up_) return;
    if (!call_) {
      if (now < answer_at_) return;
      call_ = service_.Answer(now, options_);
    }
    call_->Advance(now);
    // Each byte keeps the time it fell due.
    for (double due = call_->NextOutputTime(); due <= now; due = call_->NextOutputTime()) {
      std::string bytes;
      call_->TakeOutput(due, bytes);
      for (char c : bytes) out_.emplace_back(static_cast<uint8_t>(c), due);
    }
  }

 private:
  orviad::Service& service_;
  orviad::CallOptions options_;
  std::shared_ptr<OrviadLine> line_;
  double answer_at_;
  std::unique_ptr<orviad::Call> call_;
  std::deque<std::pair<uint8_t, double>> out_;
  bool hung_up_ = false;
};

// Answers `number` with calls of the service.
inline void AnswerWithOrviad(const std::string& number, orviad::Service& service,
                             const orviad::CallOptions& options, std::shared_ptr<OrviadLine> line) {
  platform::SetInProcessDialer(
      [number, &service, options, line](const std::string& dialled, double now) {
        if (dialled != number) return std::unique_ptr<platform::FarEnd>();
        line->DialTimes.push_back(now);
        return std::unique_ptr<platform::FarEnd>(
            std::make_unique<OrviadFarEnd>(service, now, options, line));
      });
}

}  // namespace quillon::testing

// A small far end for the built-in modem that answers each line the program sends (up to CR)
// with the text a test's handler returns, a moment later, on the platform's clock. It stands
// in for the service where a test needs a particular reply.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/modem_far_end.h"

namespace quillon::testing {

class LineService : public platform::FarEnd {
 public:
  struct Shared {
    // Called with each line the program sent (without its CR); returns the reply.
    std::function<std::string(const std::string& line)> Answer;
    std::string Greeting;  // sent when the call is answered
    double ReplyDelay = 0.05;
    std::string Received;  // every byte the program sent
    std::string Line;
    std::deque<std::pair<uint8_t, double>> Outgoing;
    bool HungUpByCaller = false;
    bool DropCarrier = false;  // the service hangs up once its output is out
    void Say(const std::string& text, double at) {
      for (char c : text) Outgoing.emplace_back(static_cast<uint8_t>(c), at);
    }
  };

  LineService(std::shared_ptr<Shared> shared, double now) : shared_(std::move(shared)) {
    shared_->Say(shared_->Greeting, now + shared_->ReplyDelay);
  }
  Status State() const override {
    if (shared_->HungUpByCaller) return Status::HungUp;
    if (shared_->DropCarrier && shared_->Outgoing.empty()) return Status::HungUp;
    return Status::Connected;
  }
  void Send(uint8_t byte, double time) override {
    shared_->Received += static_cast<char>(byte);
    if (byte != '\r') {
      shared_->Line += static_cast<char>(byte);
      return;
    }
    std::string line = std::move(shared_->Line);
    shared_->Line.clear();
    if (shared_->Answer) shared_->Say(shared_->Answer(line), time + shared_->ReplyDelay);
  }
  bool Peek(uint8_t& byte, double& due) override {
    if (shared_->Outgoing.empty()) return false;
    byte = shared_->Outgoing.front().first;
    due = shared_->Outgoing.front().second;
    return true;
  }
  void Pop() override { shared_->Outgoing.pop_front(); }
  void HangUp() override { shared_->HungUpByCaller = true; }
  double NextEventTime() const override {
    return shared_->Outgoing.empty() ? platform::kForever : shared_->Outgoing.front().second;
  }
  void Service(double) override {}

 private:
  std::shared_ptr<Shared> shared_;
};

// Answers the number with a LineService that shares `shared`.
inline void AnswerWithLineService(const std::string& number,
                                  std::shared_ptr<LineService::Shared> shared) {
  platform::SetInProcessDialer([number, shared](const std::string& dialled, double now) {
    return dialled == number ? std::make_unique<LineService>(shared, now) : nullptr;
  });
}

}  // namespace quillon::testing

// Drives one line of the service on a virtual clock, as the serial layer of the system will:
// bytes are sent at the driver's time and output is taken as it falls due. The line is a call
// of the service (CallDriver) or anything driven like one (the modem bank of the server).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/call.h"
#include "core/service.h"

namespace quillon::orviad::testing {

inline std::string SeedPath() {
  return QUILLON_SOURCE_DIR "/service/seed/orvia_world.seed";
}

template <class Peer>
class LineDriver {
 public:
  explicit LineDriver(std::unique_ptr<Peer> peer) : peer_(std::move(peer)) {}

  Peer& peer() { return *peer_; }
  double now() const { return now_; }
  // Everything received since the last Take.
  const std::string& output() const { return output_; }

  std::string Take() {
    std::string taken;
    taken.swap(output_);
    return taken;
  }

  void Send(const std::string& bytes) {
    peer_->Receive(bytes, now_);
    peer_->TakeOutput(now_, output_);
  }

  // Lets `seconds` of virtual time pass, serving the call's output and time-outs.
  void Run(double seconds) { RunUntil(now_ + seconds); }

  void RunUntil(double end) {
    for (int steps = 0; steps < 1000000; ++steps) {
      double wake = peer_->NextWakeTime();
      if (wake > end) break;
      now_ = std::max(now_, wake);
      peer_->Advance(now_);
      peer_->TakeOutput(now_, output_);
    }
    now_ = end;
    peer_->Advance(now_);
    peer_->TakeOutput(now_, output_);
  }

  // Runs until the output holds `text` (true) or `limit` seconds passed (false).
  bool WaitFor(const std::string& text, double limit = 30) {
    double end = now_ + limit;
    for (int steps = 0; output_.find(text) == std::string::npos; ++steps) {
      if (steps > 1000000) return false;  // the call keeps asking for the same moment
      double wake = std::min(peer_->NextWakeTime(), end);
      if (wake >= end && output_.find(text) == std::string::npos) {
        RunUntil(end);
        return output_.find(text) != std::string::npos;
      }
      now_ = std::max(now_, wake);
      peer_->Advance(now_);
      peer_->TakeOutput(now_, output_);
    }
    return true;
  }

  // Sends a line (CR-terminated) and waits until a prompt `prompt` ends the output with
  // 0.3 s of quiet after it, as the system's prompt wait does.
  bool Command(const std::string& line, const std::string& prompt) {
    Send(line + "\r");
    return WaitForPrompt(prompt);
  }

  bool WaitForPrompt(const std::string& prompt) {
    if (!WaitFor(prompt)) return false;
    Run(0.3);
    return output_.size() >= prompt.size() &&
           output_.compare(output_.size() - prompt.size(), prompt.size(), prompt) == 0;
  }

  // Three "H" 0.2 s apart, then the log-on line once the user-number prompt is in.
  bool LogOn(const std::string& logOnLine, const std::string& prompt) {
    Run(1.0);
    for (int i = 0; i < 3; ++i) {
      Send("H");
      Run(0.2);
    }
    if (!WaitFor("U#")) return false;
    Run(0.1);
    return Command(logOnLine, prompt);
  }

 private:
  std::unique_ptr<Peer> peer_;
  double now_ = 0;
  std::string output_;
};

class CallDriver : public LineDriver<Call> {
 public:
  explicit CallDriver(Service& service, CallOptions options = {})
      : LineDriver(service.Answer(0, std::move(options))) {}

  Call& call() { return peer(); }
};

// Types `lines` into the line editor as a block, as the system does: "*B", each line after
// the line feed that answers the one before, then the break character; true when the editor's
// ">" prompt came back.
template <class Peer>
bool TypeBlock(LineDriver<Peer>& line, const std::vector<std::string>& lines) {
  line.Send("*B\r");
  if (!line.WaitFor("READY")) return false;
  for (const std::string& text : lines) {
    line.Take();
    line.Send(text + "\r");
    if (!line.WaitFor("\n")) return false;  // each line is answered with a line feed
  }
  line.Send("\x03\r\r");
  return line.WaitForPrompt(">");
}

// The n-th complete line before the line being received (n = 1: the last complete line),
// without its line end: what the system reads back to recognise rejections.
inline std::string LineBack(const std::string& output, int n) {
  std::size_t end = output.rfind('\n');
  for (int i = 1; i < n && end != std::string::npos && end > 0; ++i) {
    end = output.rfind('\n', end - 1);
  }
  if (end == std::string::npos) return {};
  std::size_t start = end == 0 ? std::string::npos : output.rfind('\n', end - 1);
  std::string line = output.substr(start == std::string::npos ? 0 : start + 1,
                                   end - (start == std::string::npos ? 0 : start + 1));
  while (!line.empty() && static_cast<unsigned char>(line.back()) < 0x20) line.pop_back();
  return line;
}

}  // namespace quillon::orviad::testing

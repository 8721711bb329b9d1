// Helpers for the serial line's tests: a terminal on a UART driven through its registers, an
// in-process far end for the built-in modem, and a platform on the real clock for the tests
// against real peers.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/modem_far_end.h"
#include "platform/platform.h"
#include "platform/serial_bus.h"
#include "platform/serial_uart.h"

namespace quillon::platform::testing {

// A terminal program on one COM port: programs the UART for a speed, takes every received byte
// by interrupt with the time it came.
class Terminal {
 public:
  explicit Terminal(int comPort = 1, long speed = 2400) {
    static constexpr uint16_t kBases[] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
    base_ = kBases[comPort - 1];
    vector_ = comPort % 2 == 1 ? 0x0C : 0x0B;
    uint16_t divisor = static_cast<uint16_t>(uart::kClock / speed);
    PortOut(base_ + uart::kLineControl, uart::kDivisorLatch);
    PortOut(base_ + uart::kData, divisor & 0xFF);
    PortOut(base_ + uart::kInterruptEnable, divisor >> 8);
    PortOut(base_ + uart::kLineControl, 0x03);
    SetInterruptVector(vector_, [this] {
      received += static_cast<char>(PortIn(base_ + uart::kData));
      times.push_back(Current().Now());
    });
    PortOut(base_ + uart::kModemControl, uart::kDtr | uart::kRts | uart::kOut2);
    PortOut(base_ + uart::kInterruptEnable, 0x01);
    PortOut(0x21, PortIn(0x21) & ~(1 << (vector_ - 8)));
  }
  void Type(const std::string& text) {
    for (char c : text) PortOut(base_, static_cast<uint8_t>(c));
  }
  void SetDtr(bool on) {
    uint8_t control = PortIn(base_ + uart::kModemControl);
    PortOut(base_ + uart::kModemControl, on ? control | uart::kDtr : control & ~uart::kDtr);
  }
  bool Carrier() { return PortIn(base_ + uart::kModemStatus) & uart::kCarrierDetect; }
  // Waits on the platform until the text has been received or the seconds have passed.
  bool WaitFor(const std::string& text, double seconds = 5) {
    Platform& p = Current();
    double deadline = p.Now() + seconds;
    while (received.find(text) == std::string::npos && p.Now() < deadline) p.Wait(deadline);
    return received.find(text) != std::string::npos;
  }
  void WaitSeconds(double seconds) {
    Platform& p = Current();
    double deadline = p.Now() + seconds;
    while (p.Now() < deadline) p.Wait(deadline);
  }

  std::string received;
  std::vector<double> times;

 private:
  uint16_t base_;
  uint8_t vector_;
};

// A far end in the same process: records what reaches it with the times, answers with bytes
// queued at chosen times, hangs up on request.
class TestFarEnd : public FarEnd {
 public:
  struct Shared {
    std::string received;
    std::vector<double> times;
    std::deque<std::pair<uint8_t, double>> outgoing;
    bool hungUpByCaller = false;
    bool hangUpNow = false;
    bool busy = false;
    void Say(const std::string& text, double at) {
      for (char c : text) outgoing.emplace_back(static_cast<uint8_t>(c), at);
    }
  };
  explicit TestFarEnd(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  Status State() const override {
    if (shared_->busy || shared_->hungUpByCaller) return Status::HungUp;
    if (shared_->hangUpNow && shared_->outgoing.empty()) return Status::HungUp;
    return Status::Connected;
  }
  bool Busy() const override { return shared_->busy; }
  void Send(uint8_t byte, double time) override {
    shared_->received += static_cast<char>(byte);
    shared_->times.push_back(time);
  }
  bool Peek(uint8_t& byte, double& due) override {
    if (shared_->outgoing.empty()) return false;
    byte = shared_->outgoing.front().first;
    due = shared_->outgoing.front().second;
    return true;
  }
  void Pop() override { shared_->outgoing.pop_front(); }
  void HangUp() override { shared_->hungUpByCaller = true; }
  double NextEventTime() const override {
    return shared_->outgoing.empty() ? kForever : shared_->outgoing.front().second;
  }
  void Service(double) override {}

 private:
  std::shared_ptr<Shared> shared_;
};

// Answers the number with a fresh TestFarEnd sharing `shared`.
inline void AnswerNumber(const std::string& number, std::shared_ptr<TestFarEnd::Shared> shared) {
  SetInProcessDialer([number, shared](const std::string& dialled, double) {
    return dialled == number ? std::make_unique<TestFarEnd>(shared) : nullptr;
  });
}

// The real clock without a keyboard: waits block in poll(2) on the sources.
class LivePlatform : public Platform {
 public:
  bool KeyWaiting() override { return false; }
  bool PeekKeyWord(KeyWord&) override { return false; }
  void ConsumeKey() override {}
  double Now() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
  }
  DosDateTime LocalTime() override { return DosDateTime{}; }
  void Wait(double deadline) override { WaitWithoutKeys(deadline); }
  void WaitWithoutKeys(double deadline) override {
    std::vector<pollfd> fds;
    double wake = deadline;
    for (EventSource* s : sources_) {
      if (s->PollFd() >= 0) fds.push_back({s->PollFd(), s->PollEvents(), 0});
      wake = std::min(wake, s->NextEventTime());
    }
    double now = Now();
    int timeout = wake == kForever ? 1000 : static_cast<int>(std::max(0.0, wake - now) * 1000 + 1);
    poll(fds.data(), fds.size(), std::min(timeout, 1000));
    DeliverEvents(Now());
  }
  void Beep(int, int) override {}
  bool SecureRandom(uint8_t*, size_t) override { return false; }
  std::string GetEnv(const std::string& name) override {
    auto it = env.find(name);
    return it == env.end() ? std::string() : it->second;
  }
  std::map<std::string, std::string> env;
};

// A TCP listener on an ephemeral port of 127.0.0.1.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 4);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = std::to_string(ntohs(address.sin_port));
  }
  ~Listener() {
    if (peer_ >= 0) close(peer_);
    if (fd_ >= 0) close(fd_);
  }
  const std::string& Port() const { return port_; }
  void Stop() {
    close(fd_);
    fd_ = -1;
  }
  // Accepts the caller, waiting at most a few seconds.
  bool Accept() {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 5000) != 1) return false;
    peer_ = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    return peer_ >= 0;
  }
  int Peer() const { return peer_; }
  // Closes the accepted connection here, once a program that has it serves it alone.
  void ClosePeer() {
    if (peer_ >= 0) close(peer_);
    peer_ = -1;
  }

 private:
  int fd_ = -1;
  int peer_ = -1;
  std::string port_;
};

// Reads until `count` bytes have come, the other side closed, or a few seconds passed. The
// program's side runs its poll points meanwhile (that is where queued bytes go out), as the
// program does while it waits for an answer.
inline std::string ReadFrom(int fd, size_t count) {
  std::string in;
  double give_up = Current().Now() + 5;
  while (in.size() < count && Current().Now() < give_up) {
    Current().WaitWithoutKeys(Current().Now());
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, 10);
    if (ready == 0) continue;
    if (ready != 1) break;
    char buffer[256];
    ssize_t n = read(fd, buffer, std::min(sizeof buffer, count - in.size()));
    if (n <= 0) break;
    in.append(buffer, static_cast<size_t>(n));
  }
  return in;
}

inline void WriteTo(int fd, const std::string& bytes) {
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Makes a platform current for a test and leaves no serial wiring or dialler behind.
template <typename P>
class SerialFixture {
 public:
  SerialFixture() {
    SetCurrent(&platform);
    ResetSerialHardware();
  }
  ~SerialFixture() {
    ResetSerialHardware();
    SetInProcessDialer(nullptr);
    SetCurrent(nullptr);
  }
  P platform;
};

}  // namespace quillon::platform::testing

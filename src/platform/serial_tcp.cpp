#include "platform/serial_tcp.h"

#include "platform/serial_stream.h"

namespace quillon::platform {
namespace {

class TcpCable : public SerialBackend {
 public:
  TcpCable(std::string host, std::string port) : host_(std::move(host)), port_(std::move(port)) {}

  void SetDtr(bool on, double) override {
    received_.Clear();
    if (!on) {
      stream_.Close();
      return;
    }
    if (stream_.State() != FdStream::Status::Closed) return;
    std::string error;
    int fd = StartTcpConnect(host_, port_, error);
    if (fd < 0) {
      Report("cannot connect to " + error);
      return;
    }
    stream_.Adopt(fd, true);
  }
  void SetSpeed(long) override {}
  void Send(uint8_t byte, double) override { stream_.Write(&byte, 1); }
  bool SendNeedsTime() const override { return false; }
  bool Receive(uint8_t& byte, double) override {
    if (received_.Empty()) return false;
    byte = received_.Pop();
    return true;
  }
  bool Carrier() const override { return stream_.IsOpen(); }
  double NextReceiveTime() const override { return received_.Empty() ? kForever : 0; }
  // No descriptor while there is nothing to wait for: a peer that hung up while the queue is
  // full would otherwise wake every wait at once.
  int PollFd() const override { return PollEvents() != 0 ? stream_.Fd() : -1; }
  short PollEvents() const override { return stream_.PollEvents(!received_.Full()); }
  void Service(double) override {
    bool connecting = stream_.State() == FdStream::Status::Connecting;
    received_.Fill(stream_);
    if (connecting && stream_.State() == FdStream::Status::Closed) {
      Report("cannot connect to " + host_ + ":" + port_ + ": " + stream_.Error());
    }
  }
  std::string TakeNotice() override { return std::move(notice_); }

 private:
  // A peer that cannot be reached is reported the first time only; the program tries again at
  // each rise of DTR.
  void Report(const std::string& text) {
    if (reported_) return;
    reported_ = true;
    notice_ = text;
  }

  std::string host_, port_;
  FdStream stream_;
  ByteQueue received_;
  std::string notice_;
  bool reported_ = false;
};

}  // namespace

std::unique_ptr<SerialBackend> MakeTcpCable(const std::string& host, const std::string& port) {
  return std::make_unique<TcpCable>(host, port);
}

}  // namespace quillon::platform

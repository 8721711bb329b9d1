/*
 * Backs a UART with a host serial device opened by path: termios makes it a raw 8-bit line at the
 * standard speed nearest the program's divisor, and the program's DTR setting is put on the
 * device's DTR line. Service fills a ByteQueue from the stream and Receive hands bytes out without
 * pacing, so NextReceiveTime is 0 whenever any are queued. A failed open leaves no stream, which
 * reports no carrier and gives one notice; raising DTR again retries the open.
 */
#include "platform/serial_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/serial_stream.h"

namespace quillon::platform {
namespace {

struct SpeedCode {
  long bitsPerSecond;
  speed_t code;
};
constexpr SpeedCode kSpeeds[] = {
    {50, B50},       {75, B75},        {110, B110},   {134, B134},     {150, B150},
    {200, B200},     {300, B300},      {600, B600},   {1200, B1200},   {1800, B1800},
    {2400, B2400},   {4800, B4800},    {9600, B9600}, {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200}};

// The termios speed nearest to the divisor's.
speed_t NearestSpeed(long bitsPerSecond) {
  const SpeedCode* best = &kSpeeds[0];
  for (const SpeedCode& s : kSpeeds) {
    // Strict less-than keeps the earlier entry on a tie. Example: 14400 is 4800 from both 9600 and
    // 19200, so B9600 is chosen.
    if (std::labs(s.bitsPerSecond - bitsPerSecond) < std::labs(best->bitsPerSecond - bitsPerSecond))
      best = &s;
  }
  return best->code;
}

class SerialDevice : public SerialBackend {
 public:
  explicit SerialDevice(std::string path) : path_(std::move(path)) { Open(); }

  void SetDtr(bool on, double) override {
    dtr_ = on;
    // A device that vanished during a call may be back when the program raises DTR again.
    if (on && !stream_.IsOpen()) Open();
    ApplyDtr();
  }
  void SetSpeed(long bitsPerSecond) override {
    speed_ = bitsPerSecond;
    ApplySettings();
  }
  void Send(uint8_t byte, double) override { stream_.Write(&byte, 1); }
  bool SendNeedsTime() const override { return false; }
  bool Receive(uint8_t& byte, double) override {
    if (received_.Empty()) return false;
    byte = received_.Pop();
    return true;
  }
  bool Carrier() const override {
    if (!stream_.IsOpen()) return false;
    int lines = 0;
    // When the lines cannot be read, carrier is reported as present.
    if (ioctl(stream_.Fd(), TIOCMGET, &lines) != 0) return true;
    return (lines & TIOCM_CD) != 0;
  }
  double NextReceiveTime() const override { return received_.Empty() ? kForever : 0; }
  // No descriptor while there is nothing to wait for: a peer that hung up while the queue is
  // full would otherwise wake every wait at once.
  int PollFd() const override { return PollEvents() != 0 ? stream_.Fd() : -1; }
  short PollEvents() const override { return stream_.PollEvents(!received_.Full()); }
  void Service(double) override { received_.Fill(stream_); }
  std::string TakeNotice() override { return std::move(notice_); }

 private:
  void Open() {
    int fd = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      // reported_ stays set across later retries, so the notice is given once for this backend.
      if (!reported_) notice_ = "cannot open " + path_ + ": " + std::strerror(errno);
      reported_ = true;
      return;
    }
    stream_.Adopt(fd);
    ApplySettings();
    ApplyDtr();
  }

  void ApplySettings() {
    if (!stream_.IsOpen()) return;
    termios t{};
    if (tcgetattr(stream_.Fd(), &t) != 0) return;
    cfmakeraw(&t);
    // Eight data bits, no parity, one stop bit; HUPCL off so closing does not drop DTR, CRTSCTS
    // and the IX flags off so no flow control, CLOCAL so modem lines do not gate the port.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // A read returns as soon as one byte is there; the descriptor is nonblocking, so an empty read
    // does not wait.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    // speed_ stays 0 until SetSpeed, and the device then keeps the speed it had.
    if (speed_ > 0) {
      cfsetispeed(&t, NearestSpeed(speed_));
      cfsetospeed(&t, NearestSpeed(speed_));
    }
    tcsetattr(stream_.Fd(), TCSANOW, &t);
  }

  // Devices without modem-control lines refuse the request; that is no error.
  void ApplyDtr() {
    if (!stream_.IsOpen()) return;
    int line = TIOCM_DTR;
    (void)ioctl(stream_.Fd(), dtr_ ? TIOCMBIS : TIOCMBIC, &line);
  }

  std::string path_;
  FdStream stream_;
  ByteQueue received_;
  std::string notice_;
  bool reported_ = false;
  bool dtr_ = false;
  long speed_ = 0;
};

}  // namespace

std::unique_ptr<SerialBackend> OpenSerialDevice(const std::string& path) {
  return std::make_unique<SerialDevice>(path);
}

}  // namespace quillon::platform

// A non-blocking host byte stream (a TCP socket, a serial device, the socket to a child
// program) with its outgoing queue, as the serial backends and the modem's far ends use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quillon::platform {

// How much of a peer's output a backend reads ahead of the program. The rest waits in the
// host's buffers, so that a peer that floods the line is held back by TCP or the device as a
// modem line would hold it, and memory stays bounded.
inline constexpr size_t kReadAhead = 4096;

class FdStream {
 public:
  enum class Status { Closed, Connecting, Open };

  FdStream() = default;
  ~FdStream() { Close(); }
  FdStream(const FdStream&) = delete;
  FdStream& operator=(const FdStream&) = delete;

  // Takes the descriptor over (made non-blocking); `connecting` for a socket whose
  // non-blocking connect is still under way.
  void Adopt(int fd, bool connecting = false);
  void Close();

  Status State() const { return status_; }
  bool IsOpen() const { return status_ == Status::Open; }
  int Fd() const { return fd_; }
  // The poll events to wait for; `wantInput` false while the reader's queue is full, so that
  // unread input waits in the host's buffers (and holds the peer back) without waking the
  // waits.
  short PollEvents(bool wantInput = true) const;
  // Why the stream closed by itself (a refused connection, a vanished device); empty otherwise.
  const std::string& Error() const { return error_; }

  // Queues bytes for the far side; they go out at the next Pump (or once kWriteBatch bytes are
  // queued) as the descriptor takes them.
  void Write(const void* data, size_t size);
  // Completes a connect, sends what is queued and appends what arrived, at most `limit` bytes,
  // to `in`. The stream closes itself on end of file or an error.
  void Pump(std::string& in, size_t limit = SIZE_MAX);

 private:
  static constexpr size_t kWriteBatch = 4096;
  void Fail(const std::string& what, int error);
  void FinishConnect();
  void Flush();

  int fd_ = -1;
  bool socket_ = false;
  Status status_ = Status::Closed;
  std::string out_;
  std::string error_;
};

// Received bytes waiting to be taken one at a time, at most kReadAhead of them.
class ByteQueue {
 public:
  bool Empty() const { return next_ == data_.size(); }
  bool Full() const { return data_.size() - next_ >= kReadAhead; }
  // Pumps the stream (see FdStream::Pump), reading as far as the queue has room.
  void Fill(FdStream& stream);
  uint8_t Pop() {
    uint8_t byte = static_cast<uint8_t>(data_[next_++]);
    if (next_ == data_.size()) Clear();
    return byte;
  }
  void Clear() {
    data_.clear();
    next_ = 0;
  }

 private:
  std::string data_;
  size_t next_ = 0;
};

// Splits "HOST:PORT" (or "[v6]:PORT"); false unless both parts are there and the port is a
// number from 1 to 65535.
bool SplitHostPort(const std::string& text, std::string& host, std::string& port);

// Starts a non-blocking TCP connection; returns the socket, or -1 with the reason in `error`.
int StartTcpConnect(const std::string& host, const std::string& port, std::string& error);

}  // namespace quillon::platform

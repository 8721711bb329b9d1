#include "platform/serial_stream.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quillon::platform {

void FdStream::Adopt(int fd, bool connecting) {
  Close();
  error_.clear();
  fd_ = fd;
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  fcntl(fd_, F_SETFD, FD_CLOEXEC);
  struct stat info {};
  socket_ = fstat(fd_, &info) == 0 && S_ISSOCK(info.st_mode);
  status_ = connecting ? Status::Connecting : Status::Open;
}

void FdStream::Close() {
  // What was queued last (the CR before a hang-up) still goes out if the descriptor takes it.
  if (fd_ >= 0 && status_ == Status::Open && !out_.empty()) {
    ssize_t ignored = socket_ ? send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL)
                              : write(fd_, out_.data(), out_.size());
    (void)ignored;
  }
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  status_ = Status::Closed;
  out_.clear();
}

short FdStream::PollEvents(bool wantInput) const {
  if (status_ == Status::Connecting) return POLLOUT;
  return static_cast<short>((wantInput ? POLLIN : 0) | (out_.empty() ? 0 : POLLOUT));
}

void FdStream::Fail(const std::string& what, int error) {
  error_ = what + ": " + std::strerror(error);
  Close();
}

void FdStream::Write(const void* data, size_t size) {
  if (status_ == Status::Closed) return;
  out_.append(static_cast<const char*>(data), size);
  // Bytes are sent together at the next poll point (Pump), where the program waits for the
  // answer anyway; one system call a byte would make a block cost a thousand of them. A long
  // burst without a wait goes out in pieces of this size.
  if (status_ == Status::Open && out_.size() >= kWriteBatch) Flush();
}

void FdStream::FinishConnect() {
  pollfd p{fd_, POLLOUT, 0};
  if (poll(&p, 1, 0) <= 0) return;
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  if (error != 0) {
    Fail("connection failed", error);
    return;
  }
  status_ = Status::Open;
}

void FdStream::Flush() {
  while (!out_.empty()) {
    ssize_t n = socket_ ? send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL)
                        : write(fd_, out_.data(), out_.size());
    if (n > 0) {
      out_.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    Fail("write failed", n < 0 ? errno : EIO);
    return;
  }
}

void FdStream::Pump(std::string& in, size_t limit) {
  if (status_ == Status::Connecting) FinishConnect();
  if (status_ != Status::Open) return;
  Flush();
  char buffer[4096];
  size_t taken = 0;
  while (status_ == Status::Open && taken < limit) {
    size_t want = std::min(sizeof buffer, limit - taken);
    ssize_t n = read(fd_, buffer, want);
    if (n > 0) {
      in.append(buffer, static_cast<size_t>(n));
      taken += static_cast<size_t>(n);
      // A short read took all there was: asking again would only hear "nothing more" (one
      // system call for nothing every time the line wakes the program).
      if (static_cast<size_t>(n) < want) return;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n == 0) {
      error_.clear();
      Close();
    } else {
      Fail("read failed", errno);
    }
  }
}

void ByteQueue::Fill(FdStream& stream) {
  data_.erase(0, next_);
  next_ = 0;
  stream.Pump(data_, kReadAhead - std::min(kReadAhead, data_.size()));
}

bool SplitHostPort(const std::string& text, std::string& host, std::string& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = text.substr(0, colon);
  port = text.substr(colon + 1);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string::npos) {
    return false;
  }
  if (port.empty() || port.size() > 5) return false;
  long value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

int StartTcpConnect(const std::string& host, const std::string& port, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int status = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
  if (status != 0) {
    error = host + ": " + gai_strerror(status);
    return -1;
  }
  int fd = -1;
  int last_error = ECONNREFUSED;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      last_error = errno;
      continue;
    }
    // A serial line carries bytes one at a time: each goes out at once, not held back until
    // the peer acknowledges the last one (XMODEM waits for the answer to every block).
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0 || errno == EINPROGRESS) break;
    last_error = errno;
    close(fd);
    fd = -1;
  }
  freeaddrinfo(found);
  if (fd < 0) error = host + ":" + port + ": " + std::strerror(last_error);
  return fd;
}

}  // namespace quillon::platform

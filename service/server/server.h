// Carries calls of the service over real lines: TCP connections on a listening socket, or a
// pair of file descriptors (standard input and output). One poll(2) loop serves every call;
// times come from the monotonic clock.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/call_options.h"

namespace quillon::orviad {

class LinePeer;
class Service;

// Seconds on the monotonic clock.
double MonotonicNow();

// The most output one call may have waiting for its caller, unless the server is told less.
inline constexpr std::size_t kMaxQueuedOutput = std::size_t{1} << 20;
// The most output all calls together may have waiting, unless the server is told less.
inline constexpr std::size_t kMaxTotalQueuedOutput = std::size_t{16} << 20;

// `options` for a call answered now: the time of day from the host's clock, and the host's
// date when `options.today` is empty.
CallOptions StampedWithHostClock(CallOptions options);

class Server {
 public:
  // With `modemFront`, every line reaches a modem bank (modem_front.h) that answers AT
  // commands and connects to a call of the service when it is dialled.
  Server(Service& service, CallOptions options, bool modemFront = false,
         std::size_t maxQueuedOutput = kMaxQueuedOutput,
         std::size_t maxTotalQueuedOutput = kMaxTotalQueuedOutput);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Listens on "HOST:PORT" (an IPv4 address; port 0 picks a free one). False with `error`.
  bool Listen(const std::string& hostPort, std::string& error);
  // The port listened on; 0 before Listen.
  int Port() const { return port_; }
  // Answers a call carried by `inFd` and `outFd` (the same descriptor for a socket).
  void AddLine(int inFd, int outFd, bool isSocket);

  // Waits up to `maxWait` seconds for input, a connection or output falling due, and serves
  // whatever happened. A call ends when the service hangs up or the other side closes; a
  // caller that leaves more than maxQueuedOutput of output unread is dropped, and while all
  // calls together leave more than maxTotalQueuedOutput, the one with the most is dropped.
  void Poll(double maxWait);
  std::size_t Calls() const { return lines_.size(); }
  // The output waiting for all callers together.
  std::size_t QueuedOutput() const;

 private:
  struct Line {
    int inFd;
    int outFd;
    bool isSocket;
    std::unique_ptr<LinePeer> peer;
    std::string pending;  // output taken from the call, not yet written
    bool closed = false;
  };

  void Accept(double now);
  void Serve(Line& line, double now);
  void Close(Line& line);
  // A caller that sends without reading would make the service queue its answers for ever.
  bool Overflowing(const Line& line) const;
  static std::size_t Backlog(const Line& line);
  // Many such callers together would fill the memory and slow every other call down.
  void DropLargestBacklogs();

  Service& service_;
  CallOptions options_;
  bool modemFront_;
  std::size_t maxQueuedOutput_;
  std::size_t maxTotalQueuedOutput_;
  int listenFd_ = -1;
  int port_ = 0;
  // At the open-file limit the listening socket is left alone until a line closes or this
  // time has come, so that a connection it cannot take does not wake every poll.
  double acceptPausedUntil_ = 0;
  std::vector<std::unique_ptr<Line>> lines_;
};

}  // namespace quillon::orviad

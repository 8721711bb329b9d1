/*
 * Carries service calls over descriptors with one poll loop. Each Line pairs its input and output
 * descriptors with a LinePeer and a `pending` string of output already taken but not yet written.
 * Poll builds the descriptor set and a timeout from the earliest wake time, then accepts new
 * connections, serves every line (read, Receive, Advance, TakeOutput, write) and removes lines
 * marked closed. Close only marks a line, so lines can be closed while the vector is being
 * iterated and are erased afterwards.
 */
#include "server/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "core/call.h"
#include "core/service.h"
#include "server/line_peer.h"
#include "server/modem_front.h"

namespace quillon::orviad {
namespace {

// Size of each read; a read that fills the buffer means more may be waiting, so Serve reads again.
constexpr std::size_t kReadChunk = 4096;
// How long accepting rests at the open-file limit when no line closes meanwhile.
constexpr double kAcceptRetry = 1.0;
// The kernel cuts the listen backlog to its own maximum (somaxconn), so a burst of callers is
// queued as far as the system allows.
constexpr int kBacklog = std::numeric_limits<int>::max();

// Adds O_NONBLOCK to the existing flags, so the Accept loop ends on EAGAIN instead of blocking.
void SetNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

}  // namespace

// answeredMinute counts minutes since local midnight: 14:05 gives 14*60+5 = 845. The eight-byte
// buffer holds the six "%y%m%d" digits and the terminator.
CallOptions StampedWithHostClock(CallOptions options) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  if (options.today.empty()) {
    char text[8];
    std::strftime(text, sizeof text, "%y%m%d", &local);
    options.today = text;
  }
  options.answeredMinute = local.tm_hour * 60 + local.tm_min;
  return options;
}

// Monotonic, so wake times and pacing are unaffected when the wall clock is set.
double MonotonicNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

Server::Server(Service& service, CallOptions options, bool modemFront, std::size_t maxQueuedOutput,
               std::size_t maxTotalQueuedOutput)
    : service_(service),
      options_(std::move(options)),
      modemFront_(modemFront),
      maxQueuedOutput_(maxQueuedOutput),
      maxTotalQueuedOutput_(maxTotalQueuedOutput) {}

// Closes only socket lines; standard input and output stay open.
Server::~Server() {
  for (auto& line : lines_) Close(*line);
  if (listenFd_ >= 0) close(listenFd_);
}

// Splits at the last colon, so the host must be present; port 0 is accepted and the kernel's
// choice is read back with getsockname. On any failure listenFd_ is back at -1.
bool Server::Listen(const std::string& hostPort, std::string& error) {
  std::size_t colon = hostPort.rfind(':');
  sockaddr_in address{};
  address.sin_family = AF_INET;
  std::string host = colon == std::string::npos ? std::string() : hostPort.substr(0, colon);
  std::string portText = colon == std::string::npos ? hostPort : hostPort.substr(colon + 1);
  char* end = nullptr;
  long port = std::strtol(portText.c_str(), &end, 10);
  if (host.empty() || portText.empty() || *end != '\0' || port < 0 || port > 65535 ||
      inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
    error = "expected an IPv4 address and a port, such as 127.0.0.1:2323, not \"" + hostPort + "\"";
    return false;
  }
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  if (listenFd_ < 0 || setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
      bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd_, kBacklog) != 0) {
    error = "cannot listen on " + hostPort + ": " + std::strerror(errno);
    if (listenFd_ >= 0) close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  socklen_t length = sizeof address;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  SetNonBlocking(listenFd_);
  return true;
}

// Options are stamped when the line opens; with the modem front the call is answered later, at
// CONNECT, but with this same stamp.
void Server::AddLine(int inFd, int outFd, bool isSocket) {
  auto line = std::make_unique<Line>();
  line->inFd = inFd;
  line->outFd = outFd;
  line->isSocket = isSocket;
  double now = MonotonicNow();
  CallOptions options = StampedWithHostClock(options_);
  if (modemFront_) {
    line->peer = std::make_unique<ModemFront>(service_, options, now);
  } else {
    line->peer = DirectLine(service_.Answer(now, options));
  }
  lines_.push_back(std::move(line));
}

// Takes every pending connection; at a descriptor or memory limit, accepting rests for
// kAcceptRetry seconds, while EAGAIN simply means the queue is empty.
void Server::Accept(double now) {
  for (;;) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        acceptPausedUntil_ = now + kAcceptRetry;
      }
      return;
    }
    AddLine(fd, fd, true);
  }
}

// POLLOUT is asked for only while output is pending, or a writable socket would end every poll at
// once. The timeout is rounded up: a wake 0.4 ms away waits 1 ms rather than 0, which would spin.
void Server::Poll(double maxWait) {
  double now = MonotonicNow();
  double wake = now + maxWait;
  std::vector<pollfd> fds;
  bool accepting = listenFd_ >= 0 && now >= acceptPausedUntil_;
  if (accepting) fds.push_back(pollfd{listenFd_, POLLIN, 0});
  if (listenFd_ >= 0 && !accepting) wake = std::min(wake, acceptPausedUntil_);
  for (auto& line : lines_) {
    wake = std::min(wake, line->peer->NextWakeTime());
    short outEvents = line->pending.empty() ? 0 : POLLOUT;
    if (line->inFd == line->outFd) {
      fds.push_back(pollfd{line->inFd, static_cast<short>(POLLIN | outEvents), 0});
    } else {
      fds.push_back(pollfd{line->inFd, POLLIN, 0});
      if (outEvents != 0) fds.push_back(pollfd{line->outFd, outEvents, 0});
    }
  }
  int timeoutMs = static_cast<int>(std::ceil(std::max(0.0, wake - now) * 1000));
  // The result and revents are not used: Serve checks each line itself.
  poll(fds.data(), fds.size(), timeoutMs);
  now = MonotonicNow();

  if (listenFd_ >= 0 && now >= acceptPausedUntil_) Accept(now);
  // Serving first and erasing afterwards keeps the iteration valid while Close marks lines.
  for (auto& line : lines_) Serve(*line, now);
  std::erase_if(lines_, [](const std::unique_ptr<Line>& line) { return line->closed; });
  DropLargestBacklogs();
}

std::size_t Server::QueuedOutput() const {
  std::size_t total = 0;
  for (const auto& line : lines_) total += Backlog(*line);
  return total;
}

// Closes the line with the largest backlog until the total fits: with a 16 MiB cap and backlogs of
// 10, 5 and 3 MiB (18 MiB), the 10 MiB line goes and 8 MiB remain. A total above the cap means
// lines_ is not empty.
void Server::DropLargestBacklogs() {
  std::size_t total = QueuedOutput();
  while (total > maxTotalQueuedOutput_) {
    auto largest = std::max_element(lines_.begin(), lines_.end(), [](const auto& a, const auto& b) {
      return Backlog(*a) < Backlog(*b);
    });
    total -= Backlog(**largest);
    Close(**largest);
    lines_.erase(largest);
  }
}

void Server::Serve(Line& line, double now) {
  char buffer[kReadChunk];
  // Reading stops at the cap: the caller is dropped below.
  while (!Overflowing(line)) {
    pollfd ready{line.inFd, POLLIN, 0};
    // A zero-timeout poll before each read, because standard input is not made non-blocking and a
    // bare read could stall every call.
    if (poll(&ready, 1, 0) <= 0) break;
    ssize_t got = read(line.inFd, buffer, sizeof buffer);
    if (got <= 0) {
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) break;
      Close(line);  // the other side hung up
      return;
    }
    line.peer->Receive(std::string_view(buffer, static_cast<std::size_t>(got)), now);
    if (static_cast<std::size_t>(got) < sizeof buffer) break;
  }
  line.peer->Advance(now);
  line.peer->TakeOutput(now, line.pending);
  while (!line.pending.empty()) {
    // Partial writes drop only the sent prefix; the rest is retried at the next Poll.
    ssize_t sent = line.isSocket
                       ? send(line.outFd, line.pending.data(), line.pending.size(), MSG_NOSIGNAL)
                       : write(line.outFd, line.pending.data(), line.pending.size());
    if (sent < 0) {
      if (errno == EAGAIN || errno == EINTR) break;
      Close(line);
      return;
    }
    line.pending.erase(0, static_cast<std::size_t>(sent));
  }
  if (Overflowing(line)) {
    Close(line);
    return;
  }
  // A hung-up peer is closed only once its last bytes are written.
  if (line.peer->HungUp() && line.pending.empty()) Close(line);
}

bool Server::Overflowing(const Line& line) const {
  return Backlog(line) > maxQueuedOutput_;
}

// Counts both what the server holds and what the peer still queues (paced or held output).
std::size_t Server::Backlog(const Line& line) {
  return line.pending.size() + line.peer->QueuedOutput();
}

// Idempotent; clearing the pause lets the next Poll accept at once, since a descriptor may be
// free.
void Server::Close(Line& line) {
  if (line.closed) return;
  line.closed = true;
  acceptPausedUntil_ = 0;  // a descriptor is free again
  if (line.isSocket) {
    close(line.inFd);
  }
}

}  // namespace quillon::orviad

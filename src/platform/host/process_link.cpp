/*
 * Carries requests and replies between a parent program and the child it runs, over one Unix
 * sequenced-packet socket whose child end travels as a descriptor number in an environment
 * variable. The parent side creates the pair, passes the child end's number out through
 * EnvironmentString, and must close that end once the child is spawned; after that it reads
 * requests and sends replies without blocking. The child side takes the number from the
 * environment, sends a request, then waits for one reply. Screens travel as a six-byte header
 * followed by a character byte and an attribute byte for each cell.
 */
#include "platform/host/process_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace quillon::platform {
namespace {

constexpr int kReplyWaitMs = 5000;
constexpr size_t kMaxMessage = 16384;
constexpr size_t kScreenHeader = 6;

}  // namespace

std::unique_ptr<ParentLink> ParentLink::FromEnvironment() {
  const char* value = std::getenv(kLinkVariable);
  if (value == nullptr) return nullptr;
  char* end = nullptr;
  long fd = std::strtol(value, &end, 10);
  // The variable is removed before the checks, so an invalid value is dropped as well.
  unsetenv(kLinkVariable);
  // Descriptors 0 to 2 are the standard streams, so a number below 3 cannot be the link.
  if (end == value || *end != '\0' || fd < 3 || fd > 65535) return nullptr;
  int type = 0;
  socklen_t length = sizeof type;
  int descriptor = static_cast<int>(fd);
  if (getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_SEQPACKET)
    return nullptr;
  // Close-on-exec keeps this program's own children from inheriting the parent's socket.
  fcntl(descriptor, F_SETFD, FD_CLOEXEC);
  return std::unique_ptr<ParentLink>(new ParentLink(descriptor));
}

ParentLink::~ParentLink() {
  close(fd_);
}

bool ParentLink::Request(const std::string& message, std::string& reply) {
  if (send(fd_, message.data(), message.size(), MSG_NOSIGNAL) < 0) return false;
  pollfd fds{fd_, POLLIN, 0};
  if (poll(&fds, 1, kReplyWaitMs) <= 0) return false;
  std::string buffer(kMaxMessage, '\0');
  // Sequenced packets keep message boundaries, so one recv returns one whole reply, cut at
  // kMaxMessage bytes.
  ssize_t n = recv(fd_, buffer.data(), buffer.size(), 0);
  if (n <= 0) return false;
  buffer.resize(static_cast<size_t>(n));
  reply = std::move(buffer);
  return true;
}

ChildLink::ChildLink() {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair) != 0) return;
  // Only the parent's end is close-on-exec, because pair[1] must survive posix_spawn for the child
  // to use it.
  fcntl(pair[0], F_SETFD, FD_CLOEXEC);
  fd_ = pair[0];
  child_fd_ = pair[1];
}

ChildLink::~ChildLink() {
  CloseChildEnd();
  if (fd_ >= 0) close(fd_);
}

std::string ChildLink::EnvironmentString() const {
  return std::string(kLinkVariable) + "=" + std::to_string(child_fd_);
}

void ChildLink::CloseChildEnd() {
  if (child_fd_ >= 0) close(child_fd_);
  child_fd_ = -1;
}

bool ChildLink::Receive(std::string& message) {
  std::string buffer(kMaxMessage, '\0');
  ssize_t n = recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
  if (n <= 0) return false;
  buffer.resize(static_cast<size_t>(n));
  message = std::move(buffer);
  return true;
}

void ChildLink::Reply(const std::string& message) {
  (void)!send(fd_, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

std::string EncodeScreen(const VideoBuffer& video) {
  std::string bytes;
  bytes += static_cast<char>(video.Mode());
  bytes += static_cast<char>(video.Rows());
  bytes += static_cast<char>(video.CursorColumn());
  bytes += static_cast<char>(video.CursorRow());
  bytes += static_cast<char>(video.CursorStart());
  bytes += static_cast<char>(video.CursorEnd());
  for (int row = 0; row < video.Rows(); ++row) {
    for (int column = 0; column < kMaxColumns; ++column) {
      bytes += static_cast<char>(video.At(column, row).ch);
      bytes += static_cast<char>(video.At(column, row).attr);
    }
  }
  return bytes;
}

bool DecodeScreen(const std::string& bytes, VideoBuffer& video) {
  if (bytes.size() < kScreenHeader) return false;
  auto byte = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  int rows = byte(1);
  // A 25-row screen must be exactly 6 + 25 × kMaxColumns × 2 bytes; any other row count, size or
  // cursor position is rejected before video is touched.
  if ((rows != 25 && rows != 43 && rows != 50) ||
      bytes.size() != kScreenHeader + static_cast<size_t>(rows) * kMaxColumns * 2 ||
      byte(2) >= kMaxColumns || byte(3) >= rows)
    return false;
  video.SetMode(byte(0), rows);
  video.SetCursor(byte(2), byte(3));
  video.SetCursorShape(byte(4), byte(5));
  size_t at = kScreenHeader;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < kMaxColumns; ++column, at += 2) {
      video.At(column, row) = Cell{byte(at), byte(at + 1)};
    }
  }
  return true;
}

}  // namespace quillon::platform

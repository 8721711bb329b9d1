/*
 * Wraps a non-blocking descriptor in a FarEnd. ConnectFarEnd hands over a socket that is still
 * connecting, and SpawnFarEnd hands over one end of a socketpair whose other end is a child's
 * standard input and output. Service pumps no more than the read-ahead's free room from the
 * FdStream, passes it through the TelnetCodec when telnet is on, and stamps each byte with the
 * service time, so Peek shows only bytes already due. HangUp closes the stream, signals the
 * child's process group and queues its pid for reaping, which ReapChildren retries at every later
 * hang-up.
 */
#include "platform/modem_stream_far_end.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

#include "platform/modem_telnet.h"
#include "platform/serial_stream.h"

// Passed to posix_spawn so that the child inherits this process's environment.
extern char** environ;

namespace quillon::platform {
namespace {

// Children of ended calls that had not yet exited; reaped whenever a call ends. Never
// destroyed, so a call ended while the program exits still finds it.
std::vector<pid_t>& ExitingChildren() {
  static auto* children = new std::vector<pid_t>;
  return *children;
}

void ReapChildren() {
  std::erase_if(ExitingChildren(), [](pid_t pid) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    // An entry is dropped once its child is reaped or is no longer a child of this process
    // (ECHILD); a child still running stays for a later call.
    return done == pid || (done < 0 && errno == ECHILD);
  });
}

class StreamFarEnd : public FarEnd {
 public:
  StreamFarEnd(int fd, bool connecting, bool telnet, pid_t child) : telnet_(telnet), child_(child) {
    stream_.Adopt(fd, connecting);
    // A descriptor that is not still connecting is open now; a connecting one has Opened run from
    // Service once the connect completes.
    if (!connecting) Opened();
  }
  ~StreamFarEnd() override { HangUp(); }

  Status State() const override {
    if (stream_.State() == FdStream::Status::Connecting) return Status::Dialling;
    // Bytes still waiting keep the call up until the modem has taken them.
    if (stream_.State() == FdStream::Status::Closed && received_.empty()) return Status::HungUp;
    return Status::Connected;
  }
  void Send(uint8_t byte, double) override {
    if (telnet_) {
      std::string wire = codec_.Encode(byte);
      stream_.Write(wire.data(), wire.size());
    } else {
      stream_.Write(&byte, 1);
    }
  }
  bool Peek(uint8_t& byte, double& due) override {
    if (received_.empty()) return false;
    byte = received_.front().first;
    due = received_.front().second;
    return true;
  }
  void Pop() override { received_.pop_front(); }
  void HangUp() override {
    stream_.Close();
    received_.clear();
    if (child_ > 0) {
      // The program sees its input end and a hang-up signal, as on a real line.
      kill(-child_, SIGHUP);
      ExitingChildren().push_back(child_);
      // Clearing child_ means a second HangUp, such as the destructor's after the modem's, signals
      // and queues nothing.
      child_ = -1;
    }
    ReapChildren();
  }

  // No descriptor while there is nothing to wait for: a far end that hung up while the
  // read-ahead is full would otherwise wake every wait at once.
  int PollFd() const override { return PollEvents() != 0 ? stream_.Fd() : -1; }
  short PollEvents() const override { return stream_.PollEvents(received_.size() < kReadAhead); }
  void Service(double now) override {
    bool connecting = stream_.State() == FdStream::Status::Connecting;
    std::string arrived;
    // With kReadAhead or more bytes queued this asks for 0; the min keeps the unsigned subtraction
    // from wrapping.
    stream_.Pump(arrived, kReadAhead - std::min(kReadAhead, received_.size()));
    if (connecting && stream_.IsOpen()) Opened();
    if (telnet_) {
      std::string data, replies;
      codec_.Decode(arrived, data, replies);
      if (!replies.empty()) stream_.Write(replies.data(), replies.size());
      arrived = std::move(data);
    }
    for (char c : arrived) received_.emplace_back(static_cast<uint8_t>(c), now);
  }

 private:
  void Opened() {
    if (!telnet_) return;
    std::string offers = codec_.Offers();
    stream_.Write(offers.data(), offers.size());
  }

  FdStream stream_;
  bool telnet_;
  TelnetCodec codec_;
  pid_t child_;
  std::deque<std::pair<uint8_t, double>> received_;
};

}  // namespace

short FarEnd::PollEvents() const {
  return POLLIN;
}

std::unique_ptr<FarEnd> ConnectFarEnd(const std::string& host, const std::string& port, bool telnet,
                                      std::string& error) {
  int fd = StartTcpConnect(host, port, error);
  if (fd < 0) return nullptr;
  return std::make_unique<StreamFarEnd>(fd, true, telnet, -1);
}

std::unique_ptr<FarEnd> SpawnFarEnd(const std::vector<std::string>& argv, std::string& error) {
  int pair[2];
  // With CLOEXEC neither end leaks into the child except through the dup2 copies on descriptors 0
  // and 1, which do not carry the flag.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child the leader of a new group whose id is its pid, which is what HangUp's
  // kill(-child_) relies on.
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int status = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent closes its copy of the child's end whether or not the spawn worked, so only the
  // child holds it and the child's exit shows up as end of stream.
  close(pair[1]);
  if (status != 0) {
    close(pair[0]);
    // posix_spawn returns the error number rather than setting errno.
    error = argv[0] + ": " + std::strerror(status);
    return nullptr;
  }
  return std::make_unique<StreamFarEnd>(pair[0], false, false, pid);
}

}  // namespace quillon::platform

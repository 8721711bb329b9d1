// Child programs of the host platform: the run of a program in the terminal, with the link
// over which a child takes the screen and reaches the resident programs of this one.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <sstream>

#include "platform/host/host_platform.h"
#include "platform/host/terminal_renderer.h"

extern char** environ;

namespace quillon::platform {
namespace {

// The DOS error of a program that could not be started.
int ExecutionError(int e) {
  switch (e) {
    case ENOENT:
      return 2;  // file not found
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return 3;  // path not found
    case ENOMEM:
      return 8;  // not enough memory
    case E2BIG:
      return 10;  // invalid environment
    case ENOEXEC:
      return 11;  // invalid format
    default:
      return 5;  // access denied
  }
}

// While the child runs, Ctrl-C and Ctrl-\ are the child's: this program ignores them, as
// system(3) does, and the child gets the default handling.
class IgnoreInterrupts {
 public:
  IgnoreInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &saved_int_);
    sigaction(SIGQUIT, &ignore, &saved_quit_);
  }
  ~IgnoreInterrupts() {
    sigaction(SIGINT, &saved_int_, nullptr);
    sigaction(SIGQUIT, &saved_quit_, nullptr);
  }

 private:
  struct sigaction saved_int_ {};
  struct sigaction saved_quit_ {};
};

}  // namespace

std::string HostPlatform::ProgramDirectory() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return Platform::ProgramDirectory();
  std::string path(buffer, static_cast<size_t>(n));
  return path.substr(0, path.find_last_of('/'));
}

bool HostPlatform::IsProgram(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string HostPlatform::CurrentDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

int HostPlatform::ChangeDirectory(const std::string& directory) {
  if (chdir(directory.c_str()) == 0) return 0;
  return errno == ENOENT ? 3 : 5;
}

Platform::ProgramResult HostPlatform::RunProgram(const std::string& program,
                                                 const std::vector<std::string>& arguments) {
  Flush();
  ChildLink link;
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!std::string(*entry).starts_with(std::string(kLinkVariable) + "="))
      environment.emplace_back(*entry);
  }
  if (link.Ok()) environment.push_back(link.EnvironmentString());
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // A child in the terminal finds it as the shell would give it.
  bool lend = renderer_ != nullptr && !suspended_;
  if (lend) renderer_->LendTerminal();
  IgnoreInterrupts ignore;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  link.CloseChildEnd();
  int status = 0;
  if (error == 0) WaitForChild(pid, link, status);
  // A child that took the screen over (the main program run by the launcher) has given the
  // terminal back to the shell as it ended, with whatever it printed last: this program lets go
  // of it without writing anything. Otherwise the terminal's modes are this program's again, and
  // what it shows is unknown when the child drew.
  bool handedOver = screen_lent_;
  screen_lent_ = false;
  if (lend && handedOver) {
    renderer_->LetGo();
    renderer_.reset();
  } else if (lend) {
    renderer_->Resume();
  }
  TakeNewSize();
  if (error != 0) return {ExecutionError(error), 0};
  if (WIFEXITED(status)) return {0, WEXITSTATUS(status)};
  return {0, 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0)};
}

void HostPlatform::WaitForChild(int pid, ChildLink& link, int& status) {
  int child_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (child_fd < 0) {
    // A kernel without process descriptors: the child is waited for without ticks meanwhile.
    waitpid(pid, &status, 0);
    return;
  }
  bool toldToEnd = false;
  for (;;) {
    std::vector<pollfd> fds{{child_fd, POLLIN, 0}, {link.Fd(), POLLIN, 0}, {SignalFd(), POLLIN, 0}};
    for (EventSource* source : sources_) fds.push_back({source->PollFd(), source->PollEvents(), 0});
    double wake = NextTickWake();
    for (EventSource* source : sources_) wake = std::min(wake, source->NextEventTime());
    int timeout_ms = -1;
    if (wake != kForever) timeout_ms = static_cast<int>(std::max(0.0, wake - Now()) * 1000.0) + 1;
    poll(fds.data(), fds.size(), timeout_ms);
    std::string request;
    if (fds[1].revents & POLLIN) {
      while (link.Receive(request)) AnswerChild(link, request);
    }
    if (fds[2].revents & POLLIN) TakeSignals();
    // This program was told to end: the child is told too, and ends in its own good order.
    if (EndRequested() && !toldToEnd) {
      kill(pid, SIGTERM);
      toldToEnd = true;
    }
    DeliverEvents(Now());
    Flush();
    if ((fds[0].revents & POLLIN) && waitpid(pid, &status, WNOHANG) == pid) break;
  }
  close(child_fd);
}

void HostPlatform::AnswerChild(ChildLink& link, const std::string& request) {
  if (request == kScreenRequest) {
    if (!renderer_ || suspended_) {
      link.Reply("NONE");
      return;
    }
    Flush();
    screen_lent_ = true;
    link.Reply(EncodeScreen(video_));
    return;
  }
  // The installation check in this program's memory, as the child would make it here.
  InterruptFrame frame;
  frame.AX = kInstallationCheck;
  CallInterrupt(kKeyboardVector, frame);
  ResidentRecord* record = frame.AX == kInstallationAnswer ? frame.EsDi : nullptr;
  if (request == kCheckRequest) {
    std::string names = "RECORDS\n";
    for (; record != nullptr; record = record->Next) names += record->Name + "\n";
    link.Reply(names);
    return;
  }
  if (request.starts_with(kCallRequest)) {
    long place = std::strtol(request.c_str() + std::string(kCallRequest).size(), nullptr, 10);
    for (; record != nullptr && place > 0; --place) record = record->Next;
    if (record != nullptr && record->Procedure) {
      InterruptFrame call;
      record->Procedure(call);
    }
  }
  link.Reply(kDoneReply);
}

void HostPlatform::MachineInterrupt(uint8_t vector, InterruptFrame& frame) {
  if (vector != kKeyboardVector || frame.AX != kInstallationCheck || !parent_link_) return;
  CheckParent(frame);
}

void HostPlatform::CheckParent(InterruptFrame& frame) {
  std::string reply;
  if (!parent_link_->Request(kCheckRequest, reply)) return;
  std::istringstream lines(reply);
  std::string line;
  if (!std::getline(lines, line) || line != "RECORDS") return;
  std::vector<std::string> names;
  while (std::getline(lines, line)) names.push_back(line);
  if (names.empty()) return;
  // The records stay valid for the whole run: a caller may keep the pointer it was given.
  if (parent_records_.size() != names.size()) {
    parent_records_.clear();
    for (size_t i = 0; i < names.size(); ++i) {
      auto record = std::make_unique<ResidentRecord>();
      record->Procedure = [this, i](InterruptFrame&) {
        std::string done;
        parent_link_->Request(kCallRequest + std::to_string(i), done);
      };
      parent_records_.push_back(std::move(record));
    }
  }
  for (size_t i = 0; i < names.size(); ++i) {
    parent_records_[i]->Name = names[i];
    parent_records_[i]->Next = i + 1 < names.size() ? parent_records_[i + 1].get() : nullptr;
    parent_records_[i]->Previous = i > 0 ? parent_records_[i - 1].get() : nullptr;
  }
  parent_records_[0]->Previous = nullptr;
  frame.AX = kInstallationAnswer;
  frame.EsDi = parent_records_[0].get();
}

}  // namespace quillon::platform

#include "platform/printer_device.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/dos_files.h"
#include "platform/platform.h"

extern char** environ;

namespace quillon::platform::dos {
namespace {

// Starts the command with the far end of a socket pair as its standard input; the program
// writes to the near end with MSG_NOSIGNAL, so a command that ends early cannot kill it.
int StartPrintCommand(const std::string& command, int& fd, int& child) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return kTooManyOpenFiles;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
  // The screen belongs to the program: what the command says goes nowhere.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t pid = -1;
  int status = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pair[1]);
  if (status != 0) {
    close(pair[0]);
    return kFileNotFound;
  }
  shutdown(pair[0], SHUT_RD);
  fd = pair[0];
  child = pid;
  return kOk;
}

}  // namespace

bool IsPrinterName(const std::string& dosName) {
  std::string name;
  for (char c : dosName) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name == "PRN" || name == "PRN:";
}

int OpenPrinter(int& fd, int& child) {
  fd = -1;
  child = -1;
  std::string target = Current().GetEnv("QUILLON_PRN");
  if (!target.empty() && target[0] == '|') return StartPrintCommand(target.substr(1), fd, child);
  if (target.empty()) {
    int error;
    target = HostPath("C:\\PRN.TXT", error);
    if (error != kOk) return error;
  }
  fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  return fd >= 0 ? kOk : kAccessDenied;
}

int ClosePrinter(int fd, int child) {
  int error = ::close(fd) == 0 ? kOk : kDeviceWriteFault;
  if (child < 0) return error;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return kDeviceWriteFault;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return kDeviceWriteFault;
  return error;
}

}  // namespace quillon::platform::dos

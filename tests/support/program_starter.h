// Starts a peer program (lrzsz's sx or rx) for a test, with its standard input and output on one
// end of a connection the test holds the other end of.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace quillon::testing {

// Starts argv[0] (a full path) in `directory` with its standard input and output on `fd` and
// its standard error on /dev/null (lrzsz reports there even when told to be quiet); its process
// id, or -1. Descriptors the test keeps for itself are best opened close-on-exec, so
// that the program does not hold them.
inline pid_t StartProgram(const std::vector<std::string>& argv, int fd,
                          const std::string& directory) {
  pid_t child = fork();
  if (child == 0) {
    dup2(fd, 0);
    dup2(fd, 1);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
    if (chdir(directory.c_str()) != 0) _exit(127);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  return child;
}

}  // namespace quillon::testing

// An lrzsz program (sx or rx) as the far end of COM1: the port is wired to a TCP cable, the
// test listens on 127.0.0.1 and runs the program with its standard input and output on the
// accepted connection. The program is ended and reaped when the peer goes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "comm/serial_port.h"
#include "platform/platform.h"
#include "platform/serial_bus.h"
#include "platform/serial_uart.h"

namespace quillon::comm::testing {

class LrzszPeer {
 public:
  // Listens; the caller puts ComSetting() into QUILLON_COM1 before the port is first touched.
  LrzszPeer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~LrzszPeer() {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (listener_ >= 0) close(listener_);
  }
  std::string ComSetting() const { return "tcp:127.0.0.1:" + std::to_string(port_); }

  // Raises DTR on the open port, accepts the connection and starts the program in `directory`.
  bool Start(const std::vector<std::string>& argv, const std::string& directory) {
    platform::PortOut(static_cast<uint16_t>(serial.PortBase + platform::uart::kModemControl),
                      platform::uart::kDtr | platform::uart::kRts | platform::uart::kOut2);
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 5000) != 1) return false;
    int peer = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) return false;
    child_ = fork();
    if (child_ == 0) {
      dup2(peer, 0);
      dup2(peer, 1);
      if (chdir(directory.c_str()) != 0) _exit(127);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    close(peer);
    platform::Platform& platform = platform::Current();
    double deadline = platform.Now() + 5;
    while (!CarrierDetect() && platform.Now() < deadline) platform.Wait(platform.Now() + 0.01);
    return child_ > 0 && CarrierDetect();
  }

  // The program's exit status, waiting at most the seconds given; -1 when it did not end.
  int Finish(double seconds = 10) {
    double give_up = platform::Current().Now() + seconds;
    while (child_ > 0 && platform::Current().Now() < give_up) {
      int status = 0;
      if (waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      }
      // The program's poll points go on meanwhile: its last answer (the ACK of the end) goes
      // out there, as it does when the program waits for what follows a transfer.
      platform::Platform& platform = platform::Current();
      platform.WaitWithoutKeys(platform.Now() + 0.01);
    }
    return -1;
  }

 private:
  int listener_ = -1;
  int port_ = 0;
  pid_t child_ = -1;
};

}  // namespace quillon::comm::testing

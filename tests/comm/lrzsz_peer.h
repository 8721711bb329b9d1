// An lrzsz program (sx or rx) as the far end of COM1: the port is wired to a TCP cable, the
// test listens on 127.0.0.1 and runs the program with its standard input and output on the
// accepted connection. The program is ended and reaped when the peer goes.
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "comm/serial_port.h"
#include "platform/platform.h"
#include "platform/serial_bus.h"
#include "platform/serial_test_support.h"
#include "platform/serial_uart.h"
#include "support/program_starter.h"

namespace quillon::comm::testing {

class LrzszPeer {
 public:
  // Listens; the caller puts ComSetting() into QUILLON_COM1 before the port is first touched.
  LrzszPeer() = default;
  ~LrzszPeer() {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
  }
  std::string ComSetting() const { return "tcp:127.0.0.1:" + listener_.Port(); }

  // Raises DTR on the open port, accepts the connection and starts the program in `directory`.
  bool Start(const std::vector<std::string>& argv, const std::string& directory) {
    platform::PortOut(static_cast<uint16_t>(serial.PortBase + platform::uart::kModemControl),
                      platform::uart::kDtr | platform::uart::kRts | platform::uart::kOut2);
    if (!listener_.Accept()) return false;
    child_ = quillon::testing::StartProgram(argv, listener_.Peer(), directory);
    listener_.ClosePeer();  // the program alone holds the line: its end is the line's end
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
  platform::testing::Listener listener_;
  pid_t child_ = -1;
};

}  // namespace quillon::comm::testing

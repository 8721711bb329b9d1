// What the log-on and log-off need from subsystems built on top of the session engine, which
// the engine cannot call directly. Each subsystem installs its hook at start-up.
#pragma once

#include <functional>
#include <string>

namespace quillon::comm {

struct SessionHooks {
  // Runs the log-on script named by "/LS" and returns its RESULT: 0 connected, 1 run it
  // again, 2 give up. Installed by the script interpreter.
  std::function<int()> RunLogonScript;
  // Reads the mail the service announced as waiting (on line, at the mail page).
  std::function<void()> ReadWaitingMail;
  // Before a call is dialled: why the program could not record what the call sends (its work
  // directory takes no file), or empty when it can. Installed by the program frame.
  std::function<std::string()> WorkDirectoryProblem;
};

extern SessionHooks hooks;

}  // namespace quillon::comm

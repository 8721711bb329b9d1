// quil: the main program.
#include <cstdio>
#include <string>

#include "frame/exit_reminder.h"
#include "frame/main_menu.h"
#include "frame/startup.h"
#include "platform/host/host_platform.h"

int main(int argc, char** argv) {
  quillon::platform::HostPlatform host(argc, argv);
  quillon::platform::SetCurrent(&host);
  host.StartScreen();
  quillon::frame::InitialiseProgram();
  while (quillon::frame::MainMenu()) {
  }
  std::string reminder = quillon::frame::ExitReminder();
  host.StopScreen();
  std::fputs(reminder.c_str(), stdout);
  return 0;
}

/*
 * Ends the run by closing the serial line, the clock and the capture file. It then gives back a
 * cleared full screen, saves the configuration and builds the text meant for standard output.
 */
#include "frame/exit_reminder.h"

#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "frame/config_messages.h"
#include "settings/config_file.h"
#include "settings/program_state.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "util/clock_start.h"

namespace quillon::frame {

std::string ExitReminder() {
  comm::SerialClose();
  util::ClockShutDown();
  comm::captures.CaptureFile.Close();
  comm::session.CaptureOn = false;
  ui::RestoreStartupColour();
  ui::SetTextWindow(1, 1, 80, ui::state.ScreenRows);
  ui::ClearWindow();
  // The screen is already cleared and handed back at this point, so the save's outcome is returned
  // as text rather than shown in a box.
  std::string reminder = ConfigSaveMessage(settings::SaveConfiguration());

  std::string name;
  if (settings::state.DownloadedFiles.Empty()) return reminder;
  reminder += "A reminder - the following files were downloaded:\n";
  while (settings::state.DownloadedFiles.Pop(name)) reminder += "  " + name + "\n";
  return reminder;
}

}  // namespace quillon::frame

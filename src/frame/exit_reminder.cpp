#include "frame/exit_reminder.h"

#include "frame/config_file.h"
#include "frame/frame_state.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::frame {

std::string ExitReminder() {
  // Closing the serial port, stopping the clock and closing a capture file come first here,
  // once those subsystems exist.
  ui::RestoreStartupColour();
  ui::SetTextWindow(1, 1, 80, ui::state.ScreenRows);
  ui::ClearWindow();
  SaveConfiguration();

  std::string reminder;
  std::string name;
  if (state.DownloadedFiles.Empty()) return reminder;
  reminder = "A reminder - the following files were downloaded:\n";
  while (state.DownloadedFiles.Pop(name)) reminder += "  " + name + "\n";
  return reminder;
}

}  // namespace quillon::frame

/*
 * Runs the command interpreter for the user as the Alt-F10 hook. The screen is saved in
 * ShellScreen and cleared to a full-screen window with a hint. The meter display is hidden and the
 * host screen suspended for the duration of the run. Afterwards the working directory is set back,
 * the screen restored, and a message box reports any failure.
 */
#include "util/dos_shell.h"

#include "platform/platform.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "util/child_program.h"
#include "util/clock_start.h"
#include "util/util_state.h"

namespace quillon::util {

void InitialiseDosShell() {
  state.ShellResult = 0;
  ui::state.DosShellHook = DosShell;
}

void DosShell() {
  ui::SaveScreen(state.ShellScreen);
  ui::RestoreStartupColour();
  ui::SetTextWindow(1, 1, 80, ui::state.ScreenRows);
  ui::ClearWindow();
  ui::screen.TextColour = 0x07;
  ui::WriteText("Type \"EXIT\" to return to Quillon\r\n");
  ui::RestoreStartupColour();

  platform::Platform& machine = platform::Current();
  // The directory is taken before the run because the user may change it in the interpreter.
  std::string directory = machine.CurrentDirectory();
  if (clockHooks.SetMeterDisplay) clockHooks.SetMeterDisplay(true);
  machine.SuspendScreen();
  state.ShellResult = RunChildProgram(std::string(), true);
  machine.ResumeScreen();
  if (clockHooks.SetMeterDisplay) clockHooks.SetMeterDisplay(false);
  int changed = machine.ChangeDirectory(directory);

  ui::RestoreScreen(state.ShellScreen);
  // A failed run is reported in preference to a failed directory change; only one message is ever
  // shown.
  if (state.ShellResult != 0) {
    ui::MessageBox(DosErrorText(state.ShellResult));
  } else if (changed != 0) {
    ui::MessageBox(DosErrorText(changed));
  }
}

}  // namespace quillon::util

/*
 * Starts the main program from the launcher. The title picture is copied to the screen and the
 * timer-tick animation is started first, so the spot moves while the program loads. The program is
 * looked for beside the launcher, then in the current directory, and runs with the launcher's own
 * arguments. A DOS error from starting it becomes a message, which is written under the picture
 * and also handed back to the caller.
 */
#include "launcher/launcher.h"

#include "launcher/animation.h"
#include "launcher/title_picture.h"
#include "platform/platform.h"
#include "ui/screen.h"
#include "util/child_program.h"

namespace quillon::launcher {

std::string MainProgramPath() {
  platform::Platform& machine = platform::Current();
  std::string beside = machine.ProgramDirectory() + "/" + kMainProgram;
  if (machine.IsProgram(beside)) return beside;
  return machine.CurrentDirectory() + "/" + kMainProgram;
}

std::string LaunchErrorText(int dosError) {
  switch (dosError) {
    case 2:
      return "File QUIL.EXE not found.";
    case 8:
      return "Not enough memory.  Try typing QUIL instead.";
    case 10:
      return "Invalid environment.";
    case 11:
      return "Invalid format.";
    default:
      // Any other reason the program could not be started is said too: it is a failure.
      return "QUIL: " + util::DosErrorText(dosError) + ".";
  }
}

int RunLauncher(std::string& message) {
  std::vector<platform::Cell> picture = TitlePicture();
  ui::CopyCells(picture, 1, 1);
  ui::MoveCursorAbsolute(1, kPictureRows);
  StartAnimation();

  platform::Platform& machine = platform::Current();
  platform::Platform::ProgramResult result =
      machine.RunProgram(MainProgramPath(), machine.Arguments());
  // A DOS error of 0 means the program ran, and its own exit code is passed on unchanged.
  if (result.DosError == 0) return result.ExitCode;
  message = LaunchErrorText(result.DosError);
  ui::MoveCursorAbsolute(1, kPictureRows - 1);
  ui::WriteText(message + "\r\n");
  ui::ClearToLineEnd();
  return 1;
}

}  // namespace quillon::launcher

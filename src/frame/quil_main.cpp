// quil: the main program.
#include <cstdio>
#include <string>
#include <vector>

#include "frame/exit_reminder.h"
#include "frame/main_menu.h"
#include "frame/startup.h"
#include "frame/unattended_run.h"
#include "platform/host/host_platform.h"
#include "quil_help.h"
#include "search/search_command.h"
#include "settings/config_file.h"
#include "ui/message_box.h"
#include "util/clock_start.h"
#include "util/program_info.h"
#include "util/resident_manager.h"

namespace {

// The program name and help text that AnswerInfoOption answers with.
constexpr quillon::util::ProgramInfo kInfo = {"quil", kHelpText};

// Reports a usage or start error on stderr, prefixed "quil: ", and returns the exit status the
// caller passes on.
int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "quil: %s\n", message.c_str());
  return status;
}

// quil --search and quil --export: no screen, no lock, QUILLON.CFG read and never written.
int RunSearchCommand(const quillon::search::SearchCommand& command,
                     const std::vector<std::string>& arguments) {
  // Started unattended, so a search never draws on the screen.
  quillon::platform::HostPlatform host(arguments);
  quillon::platform::SetCurrent(&host);
  host.StartUnattended();
  quillon::settings::SetDefaults();
  // Settings come from QUILLON.CFG over the defaults, and nothing here saves them.
  quillon::settings::LoadConfiguration();
  std::string output, errors;
  int status = quillon::search::RunSearchCommand(command, output, errors);
  std::fputs(output.c_str(), stdout);
  std::fputs(errors.c_str(), stderr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  namespace frame = quillon::frame;
  // An info option is answered, and the run ends, before any other argument is read.
  if (quillon::util::AnswerInfoOption(argc, argv, kInfo)) return 0;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  frame::RunOptions options;
  std::string error;
  quillon::search::SearchCommand searchCommand;
  // The search command is read first, and the run options are then read from the same argument
  // list.
  if (!quillon::search::TakeSearchCommand(arguments, searchCommand, error))
    return Fail(error, frame::kRunBadUse);
  if (!frame::TakeRunOptions(arguments, options, error)) return Fail(error, frame::kRunBadUse);
  if (searchCommand.What != quillon::search::SearchCommand::Kind::None) {
    if (options.pass != 0 || options.script != 0)
      return Fail("--search and --export go alone, without --pass or --script", frame::kRunBadUse);
    return RunSearchCommand(searchCommand, arguments);
  }
  const bool job = options.pass != 0 || options.script != 0;
  // Without a terminal on the output nobody can use the menus, so then only a pass or a script may
  // run.
  const bool headless = options.headless || !quillon::platform::HostPlatform::OutputIsTerminal();
  if (headless && !job) {
    return Fail("without a terminal, give --pass N or --script N", frame::kRunBadUse);
  }

  quillon::platform::HostPlatform host(arguments);
  quillon::platform::SetCurrent(&host);
  if (headless) {
    host.StartUnattended();
  } else {
    host.StartScreen();
  }
  // The run log starts before initialisation, so a failed start is written to it as well.
  if (job) frame::StartRunLog(options);
  frame::StartResult started = frame::InitialiseProgram();
  if (started != frame::StartResult::kStarted) {
    bool inUse = started == frame::StartResult::kDirectoryInUse;
    // Only a directory already in use has its own message; every other failure gets the
    // resident-manager message.
    std::string message = inUse ? frame::kDirectoryInUse : quillon::util::kManagerFailure;
    if (job) frame::EndRunLog(message);
    // On a screen the user sees the reason at once; it is also printed once the screen is stopped.
    if (inUse && !headless) quillon::ui::MessageBox(message);
    // Resident support and the screen are ended before either message goes to the terminal.
    quillon::util::EndResidentSupport();
    host.StopScreen();
    if (inUse) return Fail(message, frame::kRunDirectoryInUse);
    std::printf("%s\n", message.c_str());
    return 1;
  }

  int status = 0;
  std::string summary;
  if (job) {
    status = frame::RunUnattended(options, summary);
  } else {
    // MainMenu returns true to be drawn again and false to end the program.
    while (frame::MainMenu()) {
    }
  }
  std::string reminder = frame::ExitReminder();
  if (job) frame::EndRunLog(summary);
  // The screen is stopped first, so the summary and the reminder appear on the ordinary output
  // after it.
  host.StopScreen();
  std::fputs((summary + reminder).c_str(), stdout);
  std::fputs(quillon::util::ClockStackReport().c_str(), stdout);
  quillon::util::EndResidentSupport();
  return status;
}

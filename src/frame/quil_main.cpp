// quil: the main program.
#include <cstdio>
#include <string>
#include <vector>

#include "frame/exit_reminder.h"
#include "frame/main_menu.h"
#include "frame/startup.h"
#include "frame/unattended_run.h"
#include "platform/host/host_platform.h"
#include "search/search_command.h"
#include "settings/config_file.h"
#include "ui/message_box.h"
#include "util/clock_start.h"
#include "util/program_info.h"
#include "util/resident_manager.h"

namespace {

constexpr quillon::util::ProgramInfo kInfo = {
    "quil",
    "[SWITCHES] [--pass N | --script N] [--headless]\n"
    "       quil --search QUERY\n"
    "       quil --export mbox FILE | --export maildir DIR [--from WHICH]",
    "Quillon, the off-line front end for the Orvia online service. It keeps QUILLON.CFG and\n"
    "its work files in the current directory. Switches may start with / or -, in any case:\n"
    "\n"
    "  /V      write the screen through the BIOS (must come first)\n"
    "  /7      never change the video mode\n"
    "  /MR     reset the modem once at start-up\n"
    "  /X      clear the throughput statistics\n"
    "  /LF     show every line feed received on line\n"
    "  /Dn     wait n milliseconds (0-200) between the characters of a modem command\n"
    "  /LSn    log on by running user script n (3-9) instead of dialling\n"
    "  /K      wait for a key after start-up\n"
    "  /NC     no clock on the screen\n"
    "  /CC     report the clock's stack use at the end\n"
    "\n"
    "Runs without anybody at the keyboard (from cron, for example):\n"
    "\n"
    "  --pass N     carry out automatic pass N (1 or 2) and end\n"
    "  --script N   run user script N (3-9) and end\n"
    "  --headless   draw no screen and read no keys; taken as well when the standard\n"
    "               output is not a terminal\n"
    "\n"
    "Such a run appends what the on-line window shows to QUILLON.LOG, writes a summary to\n"
    "the standard output (after a pass, a line for the mail and one per GuildHouse first)\n"
    "and ends with the status 0 when it was done and logged off, 2 when\n"
    "the service could not be reached, 3 when the log-on was refused, 4 when it was aborted\n"
    "or failed, 5 when another run is using the directory, 1 for a bad command line.\n"
    "\n"
    "Searching and exporting the captured messages (every GuildHouse, the mail and the\n"
    "input archives), without a screen:\n"
    "\n"
    "  --search QUERY        print the messages found, one a line: file:line, GuildHouse,\n"
    "                        subject, author, date and the line that matches, separated\n"
    "                        by tabs. QUERY holds words, \"phrases\" and prefix*es, and\n"
    "                        author:NAME, in:GUILDHOUSE (a letter, a part of the name, or\n"
    "                        mail), since:YYMMDD and until:YYMMDD\n"
    "  --export mbox FILE    add every message not there yet to the mbox file FILE\n"
    "  --export maildir DIR  add every message not there yet to the Maildir folder DIR\n"
    "  --from WHICH          export only one GuildHouse (a letter or a part of its name)\n"
    "                        or the mail\n"
    "\n"
    "The search keeps its index in QUILLON.FTS in the work directory and brings it up to\n"
    "date first. Status 0 when done, 1 for a query or a choice not understood, 4 when the\n"
    "search or the export failed.\n"
    "\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"};

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "quil: %s\n", message.c_str());
  return status;
}

// quil --search and quil --export: no screen, no lock, QUILLON.CFG read and never written.
int RunSearchCommand(const quillon::search::SearchCommand& command,
                     const std::vector<std::string>& arguments) {
  quillon::platform::HostPlatform host(arguments);
  quillon::platform::SetCurrent(&host);
  host.StartUnattended();
  quillon::settings::SetDefaults();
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
  if (quillon::util::AnswerInfoOption(argc, argv, kInfo)) return 0;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  frame::RunOptions options;
  std::string error;
  quillon::search::SearchCommand searchCommand;
  if (!quillon::search::TakeSearchCommand(arguments, searchCommand, error))
    return Fail(error, frame::kRunBadUse);
  if (!frame::TakeRunOptions(arguments, options, error)) return Fail(error, frame::kRunBadUse);
  if (searchCommand.What != quillon::search::SearchCommand::Kind::None) {
    if (options.pass != 0 || options.script != 0)
      return Fail("--search and --export go alone, without --pass or --script", frame::kRunBadUse);
    return RunSearchCommand(searchCommand, arguments);
  }
  const bool job = options.pass != 0 || options.script != 0;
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
  if (job) frame::StartRunLog(options);
  frame::StartResult started = frame::InitialiseProgram();
  if (started != frame::StartResult::kStarted) {
    bool inUse = started == frame::StartResult::kDirectoryInUse;
    std::string message = inUse ? frame::kDirectoryInUse : quillon::util::kManagerFailure;
    if (job) frame::EndRunLog(message);
    if (inUse && !headless) quillon::ui::MessageBox(message);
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
    while (frame::MainMenu()) {
    }
  }
  std::string reminder = frame::ExitReminder();
  if (job) frame::EndRunLog(summary);
  host.StopScreen();
  std::fputs((summary + reminder).c_str(), stdout);
  std::fputs(quillon::util::ClockStackReport().c_str(), stdout);
  quillon::util::EndResidentSupport();
  return status;
}

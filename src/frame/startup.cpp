#include "frame/startup.h"

#include "account/account_state.h"
#include "board/board_state.h"
#include "comm/call_meter.h"
#include "comm/leave_call.h"
#include "comm/log_on.h"
#include "comm/serial_port.h"
#include "comm/session_hooks.h"
#include "comm/session_state.h"
#include "comm/terminal_state.h"
#include "comm/text_sender.h"
#include "comm/xmodem_state.h"
#include "editor/editor_state.h"
#include "frame/automatic_pass.h"
#include "frame/config_messages.h"
#include "frame/guildhouse_setup.h"
#include "library/software_library_menu.h"
#include "mail/mail_online.h"
#include "mail/mail_state.h"
#include "mail/outgoing_items.h"
#include "platform/dos_files.h"
#include "platform/platform.h"
#include "script/script_file.h"
#include "script/script_state.h"
#include "search/search_hooks.h"
#include "settings/config_file.h"
#include "settings/program_state.h"
#include "settings/switches.h"
#include "ui/colours.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "util/clock_start.h"
#include "util/dos_shell.h"
#include "util/file_reader.h"
#include "util/help.h"
#include "util/hook_table.h"
#include "util/resident_manager.h"

namespace quillon::frame {

namespace {

// Held for the whole run: two runs on one directory would overwrite each other's work files.
platform::dos::FileLock workDirectoryLock;

// Created and removed again to learn whether the work directory takes new files.
constexpr const char* kProbeFile = "_PROBE_.$$$";

}  // namespace

std::string WorkDirectoryProblem() {
  namespace dos = platform::dos;
  bool writable =
      workDirectoryLock.Held() || workDirectoryLock.Take(kWorkDirectoryLock) == dos::kOk;
  if (writable) {
    dos::DosFile probe;
    writable = probe.Create(kProbeFile) == dos::kOk && probe.Close() == dos::kOk;
    dos::DeleteFile(kProbeFile);
  }
  return writable ? std::string() : kWorkDirectoryReadOnly;
}

StartResult InitialiseProgram() {
  ui::InitialiseScreen();
  ui::Initialise();  // clears ExitRequested, makes the "/V" test
  util::InitialiseHookTable();
  if (!util::InstallResidentManager()) return StartResult::kNoResidentManager;
  comm::InitialiseCallMeter();
  util::InitialiseDosShell();
  util::InitialiseHelp();  // installs the F1 hook
  editor::InitialiseEditor();
  util::InitialiseFileReader();  // installs the Alt-F8 hook
  comm::InitialiseSerialPort();
  comm::InitialiseXmodem();
  comm::InitialiseSession();
  comm::InitialiseTextSender();
  comm::InitialiseTerminal();  // installs the editor's file-name and key hooks
  mail::InitialiseMail();      // the message base and the reader
  mail::InstallMailHooks();    // the waiting mail read at log-off and in terminal mode
  comm::hooks.WorkDirectoryProblem = WorkDirectoryProblem;
  // The search index after each capture, the reader's export.
  search::InstallSearchHooks();
  board::InitialiseBoard();
  // The other subsystems initialise here, in this order: GuildHouse on-line operations; reader
  // and mail; bulletin board; scripts; account services.
  script::InitialiseScripts();  // installs the log-on script hook
  script::passHooks = {RunAutomaticPassOne, RunAutomaticPassTwo};
  library::menuHooks.RunAutomaticPassTwo = RunAutomaticPassTwo;
  account::InitialiseAccount();
  if (workDirectoryLock.Take(kWorkDirectoryLock) == platform::dos::kSharingViolation) {
    return StartResult::kDirectoryInUse;
  }
  StartUp();
  return StartResult::kStarted;
}

void StartUp() {
  settings::state = settings::State{};
  // QUILLON.CFG, or the defaults written at once; it brings the colours and the long screen.
  settings::ConfigStart config = settings::StartConfiguration();
  settings::state.PhoneNotSet = settings::Config.PhoneNumber == settings::kDefaultPhoneNumber;
  script::LoadScriptNames();
  ui::state.ActivityFlag = CurrentActivityFlag;
  ui::state.DefaultInsert = [] { return settings::Config.DefaultInsert; };
  ui::state.ConfirmExit = comm::ConfirmExitDuringCall;

  settings::state.CommandTail = settings::MakeCommandTail(platform::Current().CommandTail());
  // The line, the clock and the session read their switches as they start.
  settings::ReadSwitches();
  comm::session.ShowAllLineFeeds = settings::state.Switch.ShowAllLineFeeds;
  comm::OpenLine();
  ui::state.KeepVideoMode = settings::state.Switch.KeepVideoMode;

  // The launcher's hand-over, the key wait over its title picture, and the clock.
  util::ClockStartUp();

  // The video mode found at start, on 25 rows (this clears the screen).
  if (!settings::state.Switch.KeepVideoMode) ui::SetVideoMode(ui::screen.VideoMode & 0xFF);
  ui::state.ScreenRows = 25;
  ui::state.SavedRows = 25;
  ui::state.MidRow = 13;

  ui::EnterLongScreen();
  comm::SessionStartUp();
  ui::LeaveLongScreen();

  if (settings::state.Switch.ClearStatistics) {
    settings::Config.StatsBytes = 0;
    settings::Config.StatsSeconds = 0;
  }
  // Settings that could not be used or saved are never lost without a word.
  for (const std::string& message : ConfigStartMessages(config)) ui::MessageBox(message);
}

}  // namespace quillon::frame

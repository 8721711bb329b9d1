#include "frame/startup.h"

#include <cctype>

#include "comm/call_meter.h"
#include "comm/log_on.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/terminal_state.h"
#include "comm/xmodem_state.h"
#include "frame/config_file.h"
#include "frame/frame_state.h"
#include "frame/guildhouse_setup.h"
#include "frame/pending_sections.h"
#include "mail/editor_state.h"
#include "platform/platform.h"
#include "ui/colours.h"
#include "ui/menu_state.h"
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

constexpr size_t kMaxCommandTail = 127;  // with its length byte, 128 bytes
constexpr size_t kMaxNumberDigits = 9;

bool BlankOrNul(char c) {
  return c == ' ' || c == '\0';
}

void ReadSwitches() {
  const std::string& tail = state.CommandTail;
  Switches& s = state.Switch;
  s.ModemResetAtStart = HasSwitch(tail, "/MR");
  s.ClearStatistics = HasSwitch(tail, "/X");
  s.ShowAllLineFeeds = HasSwitch(tail, "/LF");
  s.ModemCommandDelay = SwitchNumber(tail, "/D", 0, 200);
  s.LogonScript = SwitchNumber(tail, "/LS", 3, 9);
  s.WaitForKey = HasSwitch(tail, "/K");
  s.NoClock = HasSwitch(tail, "/NC");
  s.ShowClockStack = HasSwitch(tail, "/CC");
}

}  // namespace

std::string MakeCommandTail(const std::string& tail) {
  std::string result = tail.substr(0, kMaxCommandTail);
  for (char& c : result) {
    c = c == '-' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return result;
}

bool HasSwitch(const std::string& commandTail, const std::string& name) {
  return commandTail.find(name) != std::string::npos;
}

int SwitchNumber(const std::string& commandTail, const std::string& name, int low, int high) {
  size_t at = commandTail.find(name);
  if (at == std::string::npos) return 0;
  std::string rest = commandTail.substr(at + name.size());
  while (!rest.empty() && BlankOrNul(rest.back())) rest.pop_back();
  size_t first = 0;
  while (first < rest.size() && BlankOrNul(rest[first])) ++first;
  std::string digits;
  for (char c : rest.substr(first)) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  if (digits.empty() || digits.size() > kMaxNumberDigits) return 0;
  int value = std::stoi(digits);
  return value >= low && value <= high ? value : 0;
}

bool InitialiseProgram() {
  ui::InitialiseScreen();
  ui::Initialise();  // clears ExitRequested, makes the "/V" test
  util::InitialiseHookTable();
  if (!util::InstallResidentManager()) return false;
  comm::InitialiseCallMeter();
  util::InitialiseDosShell();
  util::InitialiseHelp();  // installs the F1 hook
  mail::InitialiseEditor();
  util::InitialiseFileReader();  // installs the Alt-F8 hook
  comm::InitialiseSerialPort();
  comm::InitialiseXmodem();
  comm::InitialiseSession();
  comm::InitialiseTerminal();  // installs the editor's file-name and key hooks
  // The other subsystems initialise here, in this order: GuildHouse on-line operations; reader
  // and mail; bulletin board; scripts; account services.
  StartUp();
  return true;
}

void StartUp() {
  state = State{};
  // QUILLON.CFG, or the defaults written at once; it brings the colours and the long screen.
  StartConfiguration();
  state.PhoneNotSet = Config.PhoneNumber == kDefaultPhoneNumber;
  ui::state.ActivityFlag = CurrentActivityFlag;

  state.CommandTail = MakeCommandTail(platform::Current().CommandTail());
  state.Switch.KeepVideoMode = HasSwitch(state.CommandTail, "/7");
  // The line, the clock and the session read their switches as they start.
  ReadSwitches();
  comm::session.ShowAllLineFeeds = state.Switch.ShowAllLineFeeds;
  comm::OpenLine();
  ui::state.KeepVideoMode = state.Switch.KeepVideoMode;

  // The launcher's hand-over, the key wait over its title picture, and the clock.
  util::ClockStartUp();

  // The video mode found at start, on 25 rows (this clears the screen).
  if (!state.Switch.KeepVideoMode) ui::SetVideoMode(ui::screen.VideoMode & 0xFF);
  ui::state.ScreenRows = 25;
  ui::state.SavedRows = 25;
  ui::state.MidRow = 13;

  ui::EnterLongScreen();
  comm::SessionStartUp();
  ui::LeaveLongScreen();

  if (state.Switch.ClearStatistics) {
    Config.StatsBytes = 0;
    Config.StatsSeconds = 0;
  }
}

}  // namespace quillon::frame

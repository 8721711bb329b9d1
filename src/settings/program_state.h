// The globals of the program frame: where to go next, the GuildHouse being worked on, the
// command tail and the switches read from it, and the files downloaded during the run.
#pragma once

#include <string>

#include "ui/string_stack.h"

namespace quillon::settings {

// NavigationCode values besides 1..11 (a GuildHouse).
inline constexpr int kToMainMenu = 0;
inline constexpr int kToMailMenu = -1;
inline constexpr int kToTerminalMenu = -2;
inline constexpr int kToTerminalMode = -3;
inline constexpr int kToGuildHouseSetup = -4;
inline constexpr int kToMiscOptionsMenu = -5;
inline constexpr int kToAutomaticPassOne = -6;
inline constexpr int kToScriptMenu = -7;

inline constexpr int kMaxGuildHouses = 11;
inline constexpr const char* kDefaultPhoneNumber = "5551212";

// What the command-line switches ask for; the subsystems concerned read them.
struct Switches {
  bool KeepVideoMode = false;      // "/7"
  bool ModemResetAtStart = false;  // "/MR"
  bool ClearStatistics = false;    // "/X"
  bool ShowAllLineFeeds = false;   // "/LF"
  int ModemCommandDelay = 0;       // "/D"n, milliseconds between the characters of a command
  int LogonScript = 0;             // "/LS"n, the user script that logs on instead of dialling
  bool WaitForKey = false;         // "/K"
  bool NoClock = false;            // "/NC"
  bool ShowClockStack = false;     // "/CC"
};

struct State {
  int NavigationCode = kToMainMenu;
  int CurrentGuildHouse = 0;  // 1..11 a GuildHouse, 0 the Mail entry, -1 the Terminal entry
  std::string CommandTail;
  bool PhoneNotSet = true;
  StringStack DownloadedFiles;
  // The section of a GuildHouse its menus show: 1 the Bulletin Board, 2 the Software Library.
  int GuildHouseSection = 1;
  Switches Switch;
  // The DOS error that kept QUILLON.CFG from being read or set aside at start; while it is not
  // 0 the file is never written over.
  int ConfigKept = 0;
};

extern State state;

}  // namespace quillon::settings

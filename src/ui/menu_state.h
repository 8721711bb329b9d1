// The state of the menu screens: colours, screen size, the margins and cells the building
// blocks remember, the help context, the exit request and the hot-key hooks.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "ui/colours.h"

namespace quillon::ui {

inline constexpr int kMaxFields = 49;

struct FieldPosition {
  int column = 0, row = 0;
};

struct State {
  ColourTable AttributeTable = kColourDefaults;

  int ScreenRows = 25;
  int SavedRows = 25;  // the row count at start-up, which LeaveLongScreen returns to
  int MidRow = 13;
  int LeftMargin = 1;
  int FieldCount = 0;
  std::array<FieldPosition, kMaxFields + 1> FieldPositions{};  // by field number 1..49

  bool ExitRequested = false;
  bool UseBios = false;  // "/V"
  // Raised whenever the banner line is drawn; the clock tick redraws the clock and the call
  // cost over it and lowers the flag.
  bool BannerDrawn = false;
  std::string HelpTopic;
  int HelpItem = 0;

  // The blank inside "Command [ ]" of the last menu screen drawn (0: none yet).
  int CommandRow = 0, CommandColumn = 0;
  // Bottom help area: its number of rows and the widest item of the current column.
  int BottomHelpRows = 0, BottomHelpWidest = 0;
  int TopHelpColumn = 1;

  // Settings the program frame sets: the configuration's "Long screen EGA" and the "/7" switch.
  bool LongScreenEga = false;
  bool KeepVideoMode = false;

  // Whether a field edit starts in insert mode; the program frame supplies the configuration's
  // "Default insert" setting.
  std::function<bool()> DefaultInsert = [] { return true; };

  // Activity flag n of the current GuildHouse entry; the program frame supplies it.
  std::function<bool(int flag)> ActivityFlag = [](int) { return false; };

  // Hot-key hooks that later subsystems install, and the busy flags they set while they run,
  // so that their own hot key reaches them as an ordinary key.
  std::function<void()> HelpHook;
  bool HelpBusy = false;
  std::function<void()> FileReaderHook;
  bool FileReaderBusy = false;
  std::function<void()> DosShellHook;

  // Asked before the program ends on the user's request; false keeps it running. The session
  // engine installs it to ask about a call in progress.
  std::function<bool()> ConfirmExit;
  // Draws the clock and the call cost on row 1 again over a screen put back from a copy; the
  // call meter installs it.
  std::function<void()> ShowMeter;
};

extern State state;

// Resets the state (ExitRequested cleared, the default colours of the screen in use) and makes
// the "/V" test on the first parameter of the command tail.
void Initialise();

// True when the first parameter of the command tail is "/V" (or "-V"), in either case.
bool BiosSwitchGiven(const std::string& commandTail);

}  // namespace quillon::ui

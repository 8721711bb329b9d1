/*
 * Runs terminal mode. After the online screen opens and waiting mail is read, a loop runs passes
 * in one of two input styles. session.RtcMode chooses the style on every pass, so F6 switches
 * style between passes. Plain passes show received bytes in batches and send keys one at a time.
 * RTC passes edit a message in the input area with editor::Edit, whose idle procedure keeps
 * showing received text, and send it on Enter or Ctrl-S. The loop ends on Esc or an exit request.
 */
#include "comm/terminal_mode.h"

#include <string>
#include <vector>

#include "comm/incoming.h"
#include "comm/look_back.h"
#include "comm/online_screen.h"
#include "comm/rtc_greeting.h"
#include "comm/rtc_screen.h"
#include "comm/serial_port.h"
#include "comm/session_hooks.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "comm/terminal_state.h"
#include "comm/waits.h"
#include "editor/editor_file.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "settings/program_state.h"
#include "ui/colours.h"
#include "ui/get_key.h"
#include "ui/help_lines.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::comm {
namespace {

namespace ch = platform::ch;
namespace scan = platform::scan;

// BeginTextLines must run before the NextTextLine calls, because the editor keeps the iteration
// position between them.
std::vector<std::string> TextLines(const editor::EditorText& text) {
  std::vector<std::string> lines;
  editor::BeginTextLines(text);
  std::string line;
  while (editor::NextTextLine(line)) lines.push_back(line);
  return lines;
}

// Only '1' to '9' count; a line starting with '0' does not.
bool StartsWithDigit(const std::string& line) {
  return !line.empty() && line[0] >= '1' && line[0] <= '9';
}

// Waiting mail is read before anything else; the call is then brought back to the conference
// room or the list it was at.
void ReadMailFirst() {
  if (!CarrierDetect() || !session.MailWaiting || session.Aborted) return;
  // The position is recorded before the mail is read, because reading the mail changes
  // CurrentLine.
  bool atList = StartsWithDigit(session.CurrentLine);
  bool atRoom = LineStartsWith("What ROOM ");
  // "Q" is sent to leave the room before the mail is read, and "2" is sent afterwards.
  if (atRoom) SendCommand("Q");
  if (hooks.ReadWaitingMail) hooks.ReadWaitingMail();
  // "1" is sent only when the line after the mail no longer starts with a digit.
  if (atList && !StartsWithDigit(session.CurrentLine)) SendCommand("1");
  if (atRoom) SendCommand("2");
}

void ShowTerminalHelp() {
  ui::ShowStatus("Terminal mode");
  ui::BeginTopHelpLine();
  ui::TopHelpItem("Esc", "Menu");
  ui::TopHelpItem("F6", "RTC");
  ui::TopHelpItem("F7", "Echo");
  ui::TopHelpItem("F8", "Blanks");
  ui::TopHelpItem("F9", "8th bit");
  ui::TopHelpItem("F10", "Look back");
}

// F6 to F10, the same in both input styles.
void SwitchKey(uint8_t scanCode) {
  // F7 to F9 flip a switch and break out to the status redraw; F6, F10 and other codes return
  // without it.
  switch (scanCode) {
    case scan::F(6):
      ToggleRtcMode();
      return;
    case scan::F(7):
      serial.LocalEcho = !serial.LocalEcho;
      break;
    case scan::F(8):
      session.BlanksOff = !session.BlanksOff;
      break;
    case scan::F(9):
      session.SevenBit = !session.SevenBit;
      break;
    case scan::F(10):
      LookBack();
      return;
    default:
      return;
  }
  UpdateStatusLine();
}

void SetTerminalHelp() {
  ui::state.HelpTopic = "Terminal mode";
  ui::state.HelpItem = 0;
}

// One key of the plain terminal; false when it ends terminal mode.
bool PlainKey() {
  SetTerminalHelp();
  uint8_t key = ui::GetKey();
  if (key == 0) {
    SwitchKey(ui::ReadKeyCode());
  } else if (terminal.LiteralNext) {
    SendChar(key);
    terminal.LiteralNext = false;
  } else if (key == ui::kEsc) {
    return false;
  } else if (key == ch::kCtrlO) {
    terminal.LiteralNext = true;
  } else if (key < 0x80) {
    SendChar(key);
  }
  return true;
}

// One pass of the plain terminal: a batch of received bytes is shown, a waiting key is taken.
bool PlainPass() {
  CheckLineStatus();
  // At most kCharactersBetweenKeys received bytes are shown per pass, so the keyboard is checked
  // between batches.
  for (int i = 0; i < kCharactersBetweenKeys && RxAvailable(); ++i) ProcessIncomingChar();
  if (ui::KeyWaiting()) return PlainKey();
  // The pass waits only when no received data is left; a batch cut off by the limit lets the next
  // pass go on at once.
  if (!RxAvailable()) platform::Current().Wait(platform::kForever);
  return true;
}

void ShowInputArea(editor::EditorText& text) {
  editor::SetEditWindow(text, InputTopRow(), 1, InputBottomRow(), 80, ui::Colour(ui::kTextColour));
}

// One message from the input area; false when it ends terminal mode.
bool RtcPass() {
  // The conference cursor is saved before editing moves it, and restored after the edit and again
  // at the end.
  session.OnlineCursorRow = ui::ScreenCursorRow();
  session.OnlineCursorColumn = ui::ScreenCursorColumn();
  editor::EditorText& text = terminal.InputArea;
  if (terminal.GreetingReady) {
    // The greeting file is deleted once it is loaded, so it fills the input area only once.
    editor::LoadText(text, kGreetingFile);
    platform::dos::DeleteFile(kGreetingFile);
  } else {
    text.Clear();
  }
  terminal.GreetingReady = false;
  ShowInputArea(text);
  SetTerminalHelp();
  static const editor::KeySet exitKeys =
      editor::MakeKeySet({ui::kEsc, ch::kCr, ch::kCtrlS, ch::kCtrlA});
  static const editor::KeySet exitScans = editor::MakeKeySet(
      {scan::F(6), scan::F(7), scan::F(8), scan::F(9), scan::F(10), scan::kAltH});
  editor::EditProcs procs;
  procs.idle = ShowIncomingInConference;
  procs.fileName = editor::editorState.FileNameHook;
  procs.key = editor::editorState.KeyHook;
  // The exit key comes back as either a character or a scan code; the scan codes F6 to F10 reach
  // SwitchKey below.
  uint8_t key = editor::Edit(text, exitKeys, exitScans, procs);
  // The key acts from the conference text's cursor, where the received text left it.
  ui::MoveCursorAbsolute(session.OnlineCursorColumn, session.OnlineCursorRow);
  bool goOn = true;
  if (key == ui::kEsc) {
    goOn = false;
  } else if (key == ch::kCr) {
    SendAsOneLine(text);
  } else if (key == ch::kCtrlS) {
    SendAsSeparateLines(text);
  } else if (key == scan::kAltH) {
    BuildGreeting();
  } else if (key != ch::kCtrlA) {
    SwitchKey(key);
  }
  text.Clear();
  // The empty input area is shown again only when RTC mode is still on, since F6 may have turned
  // it off.
  if (session.RtcMode) ShowInputArea(text);
  ui::MoveCursorAbsolute(session.OnlineCursorColumn, session.OnlineCursorRow);
  return goOn;
}

}  // namespace

void SendAsOneLine(const editor::EditorText& text) {
  std::vector<std::string> lines = TextLines(text);
  // Sending stops at the first empty line. Trailing blanks are trimmed only from the last line, so
  // earlier lines keep theirs as separators when joined. For example "Hello " and "there  " become
  // "Hello there" followed by CR.
  for (size_t i = 0; i < lines.size() && !lines[i].empty(); ++i) {
    bool last = i + 1 == lines.size() || lines[i + 1].empty();
    if (last) lines[i].erase(lines[i].find_last_not_of(' ') + 1);
    SendText(lines[i]);
  }
  // The CR is sent even when the first line was empty, so an empty message is a lone CR.
  SendChar(ch::kCr);
}

void SendAsSeparateLines(const editor::EditorText& text) {
  std::vector<std::string> lines = TextLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) SendChar(ch::kCr);
    SendText(lines[i]);
  }
}

void TerminalMode() {
  // Preset so that leaving with Esc shows the Terminal menu.
  settings::state.NavigationCode = settings::kToTerminalMenu;
  BeginOnlineScreen();
  ReadMailFirst();
  ShowTerminalHelp();
  // Both switches are reset on every entry, so a Ctrl-O or greeting left from an earlier visit has
  // no effect.
  terminal.LiteralNext = false;
  terminal.GreetingReady = false;
  bool goOn = true;
  while (goOn && !ui::state.ExitRequested) {
    // The notice list is emptied at the start of every pass.
    FreeNoticeList();
    goOn = session.RtcMode ? RtcPass() : PlainPass();
  }
  EndOnlineScreen();
}

}  // namespace quillon::comm

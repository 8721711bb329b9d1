// The statements that work on the line: log-on and log-off, sending, the waits of the session
// engine, XMODEM, the session switches and the ASCII capture.
#include "comm/incoming.h"
#include "comm/log_on.h"
#include "comm/serial_port.h"
#include "comm/session_clock.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "comm/terminal_actions.h"
#include "comm/waits.h"
#include "comm/xmodem_receive.h"
#include "comm/xmodem_send.h"
#include "script/arguments.h"
#include "script/script_state.h"
#include "script/script_syntax.h"
#include "script/statements.h"
#include "settings/config_record.h"

namespace quillon::script {
namespace {

void Log(Level& level) {
  std::string how = KeyWord(level);
  if (how == "ON") {
    state.ScriptSuccess = comm::LogOn();
  } else if (how == "OFF") {
    state.ScriptSuccess = comm::LogOff();
  } else if (how == "ONTO") {
    state.ScriptSuccess = comm::GoToPage(Text(level));
  } else {
    ReportScriptError(level, "LOG", "OFF, ON or ONTO required");
  }
}

void HangUp(Level&) {
  comm::HangUp();
}

void Send(Level& level) {
  comm::SendText(Text(level));
}

void SendLine(Level& level) {
  comm::SendLine(Text(level));
}

void SendCommand(Level& level) {
  state.ScriptSuccess = comm::SendCommand(Text(level));
}

// The prompt argument follows the command's closing delimiter at once; one or two characters
// there are the prompt character themselves, and nothing at all leaves the configured one.
void SendSpecialCommand(Level& level) {
  std::string command = Text(level);
  char prompt = settings::Config.PromptChar;
  if (!level.text.empty()) {
    std::string text = level.text.size() < 3 ? level.text : Text(level);
    if (!text.empty()) prompt = text[0];
  }
  state.ScriptSuccess = comm::SendCommandWithPrompt(command, prompt);
}

void WaitFor(Level& level) {
  state.ScriptSuccess = comm::WaitFor(Text(level));
}

void WaitForPrompt(Level&) {
  state.ScriptSuccess = comm::WaitForPrompt();
}

// XMODEM with 128- or 1024-byte blocks; the transfer starts at once, and neither Esc nor a
// cancelled transfer ends the script.
void Transfer(Level& level, bool largeBlocks) {
  std::string direction = KeyWord(level);
  if (direction != "UPLOAD" && direction != "DOWNLOAD") {
    ReportScriptError(level, level.word, "UPLOAD or DOWNLOAD required");
    return;
  }
  std::string name = FileName(level);
  if (direction == "UPLOAD" && largeBlocks) {
    comm::XmodemSend1K(name);
  } else if (direction == "UPLOAD") {
    comm::XmodemSend128(name);
  } else if (largeBlocks) {
    comm::XmodemReceive1K(name);
  } else {
    comm::XmodemReceive128(name);
  }
  comm::session.Aborted = false;
}

void Xmodem(Level& level) {
  Transfer(level, false);
}

void Xmodem1K(Level& level) {
  Transfer(level, true);
}

void CommandMode(Level& level) {
  OnOff(level, comm::session.AutoContinue);
}

void Quotes(Level& level) {
  OnOff(level, comm::session.QuoteFix);
}

void Hide(Level& level) {
  OnOff(level, comm::session.MaskEcho);
}

void KeyWaiting(Level& level) {
  OnOff(level, comm::session.KeyboardLocked);
}

void Monitor(Level&) {
  comm::ProcessIncomingChar();
}

// Waits for received data with the keyboard watched, until the idle time-out passes or a
// carrier present at the start is lost.
bool DataArrives() {
  bool carrierAtStart = comm::CarrierDetect();
  double timeout = settings::Config.TimeoutSeconds;
  double start = comm::SecondsSinceMidnight();
  for (;;) {
    comm::CheckKeyboardOnline();
    double elapsed = comm::ElapsedSince(start);
    if (comm::RxAvailable() || comm::session.Aborted || elapsed > timeout) break;
    if (carrierAtStart && !comm::CarrierDetect()) break;
    comm::IdleFor(timeout - elapsed);
  }
  return comm::RxAvailable();
}

void WaitForData(Level& level) {
  std::string how = KeyWord(level);
  if (how == "START") {
    state.ScriptSuccess = DataArrives();
    comm::session.Aborted = false;
  } else if (how == "STOP") {
    while (comm::RxAvailable() && !comm::session.Aborted) comm::ProcessIncomingChar();
  } else {
    ReportScriptError(level, "WAITFORDATA", "START or STOP required");
  }
}

void Pause(Level& level) {
  std::string word = Word(level);
  double seconds = 0;
  if (word.empty()) {
    ReportScriptError(level, "PAUSE", "Number of seconds required");
  } else if (!ReadReal(word, seconds)) {
    ReportScriptError(level, "PAUSE", "Not a number");
  } else {
    comm::PumpFor(seconds);
  }
}

// A file that cannot be opened stops the script; the capture is then off.
void Capture(Level& level) {
  std::string name = FileName(level);
  if (comm::session.CaptureOn) comm::captures.CaptureFile.Close();
  comm::session.CaptureOn = false;
  if (!comm::BeginAsciiCapture(name)) {
    comm::UpdateStatusLine();
    ReportScriptError(level, "CAPTURE", "Cannot open the capture file");
  }
}

void EndCapture(Level&) {
  comm::EndAsciiCapture();
}

constexpr StatementEntry kSessionStatements[] = {
    {"LOG", Log},
    {"HANGUP", HangUp},
    {"SEND", Send},
    {"SENDLINE", SendLine},
    {"SENDCOMMAND", SendCommand},
    {"SENDSPECIALCOMMAND", SendSpecialCommand},
    {"WAITFOR", WaitFor},
    {"WAITFORPROMPT", WaitForPrompt},
    {"XMODEM", Xmodem},
    {"XMODEM1K", Xmodem1K},
    {"COMMANDMODE", CommandMode},
    {"QUOTES", Quotes},
    {"HIDE", Hide},
    {"KEYWAITING", KeyWaiting},
    {"MONITOR", Monitor},
    {"WAITFORDATA", WaitForData},
    {"PAUSE", Pause},
    {"CAPTURE", Capture},
    {"ENDCAPTURE", EndCapture},
};

}  // namespace

std::span<const StatementEntry> SessionStatements() {
  return kSessionStatements;
}

}  // namespace quillon::script

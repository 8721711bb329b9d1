#include "comm/log_on.h"

#include "comm/call_meter.h"
#include "comm/incoming.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_clock.h"
#include "comm/session_hooks.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "comm/waits.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "ui/help_lines.h"
#include "ui/screen.h"
#include "ui/text_utils.h"
#include "ui/windows.h"

namespace quillon::comm {

namespace {

// Results of a connection attempt.
enum ConnectResult { kGiveUp = 0, kConnected = 1, kDialAgain = 2 };

constexpr double kAfterCommandSeconds = 1.0;
constexpr double kAfterTerminatorSeconds = 1.5;
constexpr double kBeforeLogOnSeconds = 1.0;
constexpr double kBetweenHSeconds = 0.2;
constexpr double kAfterOffSeconds = 2.0;
// How long a hung-up line may keep its carrier before the next attempt starts anyway.
constexpr double kCarrierDropLimitSeconds = 10.0;
// A banner file that could not be closed is reported as step 12.
constexpr int kBannerCloseStep = 12;

void ShowGoToPageHelp() {
  ui::BeginTopHelpLine();
  ui::TopHelpItem("Esc", "Abort operation");
  ui::TopHelpItem("F4", "Fix garbled prompt");
  ui::TopHelpItem("F5", "Stay on-line when done");
}

// The port and speed of the configuration, for the next opening of the port.
void TakeLineSettings() {
  serial.Settings.ComPort = settings::Config.ComPort;
  serial.Settings.Speed = settings::Config.Speed;
}

int RunLogonScript() {
  EndOnlineScreen();
  int result = hooks.RunLogonScript ? hooks.RunLogonScript() : kDialAgain + 1;
  BeginOnlineScreen();
  if (session.Aborted) return kGiveUp;
  if (result == 0) return kConnected;
  if (result == 1) return kDialAgain;
  // A script that gives up ends the log-on, as Esc would: trying again would run it forever.
  session.Aborted = true;
  return kGiveUp;
}

// Sends a modem command and, after the pause the modem needs to take it, its terminator.
void SendModemText(const std::string& command) {
  serial.CharDelayMs = static_cast<uint16_t>(settings::state.Switch.ModemCommandDelay);
  SendText(ui::ExpandControls(command));
  PumpFor(kAfterCommandSeconds);
  SendText(ui::ExpandControls(settings::Config.CommandTerminator));
  serial.CharDelayMs = 0;
}

int Dial() {
  const settings::ConfigRecord& config = settings::Config;
  if (settings::state.Switch.LogonScript != 0) return RunLogonScript();
  if (!settings::state.Switch.ModemResetAtStart && !session.Aborted) {
    SendModemCommand(config.ResetCommand);
  }
  // The connection message is watched for from the moment the dial command is complete: a
  // fast modem answers within the pause that follows other commands.
  if (!session.Aborted) SendModemText(config.DialCommand + config.PhoneNumber);
  return WaitForEither(config.ConnectMessage, config.NoConnectMessage);
}

// Takes in the service's user-number prompt: everything that comes with short gaps.
void TakeUserNumberPrompt() {
  int gap = 20000 / std::max<int>(settings::Config.Speed, 1);
  while (RxAvailable()) {
    ProcessIncomingChar();
    ui::WaitMilliseconds(gap);
  }
}

// From the connection to "Orvia": the H characters, user number, password and page.
bool LogOnAt(const std::string& page) {
  const settings::ConfigRecord& config = settings::Config;
  PumpFor(kBeforeLogOnSeconds);
  SendChar('H');
  PumpFor(kBetweenHSeconds);
  SendChar('H');
  PumpFor(kBetweenHSeconds);
  SendChar('H');
  while (RxAvailable()) ProcessIncomingChar();
  if (!CarrierDetect() || !WaitForData() || !CarrierDetect()) return false;
  for (;;) {
    TakeUserNumberPrompt();
    session.MaskEcho = true;
    SendText(config.UserId + "," + config.Password);
    DrainInput();
    session.MaskEcho = false;
    SendLine(page.empty() ? std::string() : "," + page);
    if (session.Aborted || !CarrierDetect()) {
      HangUp();
      return false;
    }
    int r = WaitForEither("U#", "Orvia");
    if (r == 1) continue;
    if (r == 0) {
      if (session.Aborted) HangUp();
      return false;
    }
    StartCallMeter();
    session.BannerArmed = true;
    return session.NoPromptWait || WaitForPrompt();
  }
}

// A page change on an established call.
bool ChangePage(const std::string& page) {
  session.BannerArmed = true;
  if (LineStartsWith("Com") && !SendCommand("EXI")) return false;
  if (page.empty()) return true;
  if (LineStartsWith("P " + page + settings::Config.PromptChar)) return true;
  SendLine("M" + page);
  return session.NoPromptWait || WaitForPrompt();
}

bool Attempt(const std::string& page) {
  session.BannerFileName = settings::CurrentWorkFile(".BTN");
  session.BannerOpen = false;
  if (CarrierDetect()) return ChangePage(page);
  session.MailWaiting = false;
  session.StayOnline = false;
  serial.FlowOn = true;
  int r;
  do {
    r = Dial();
  } while (r == kDialAgain);
  if (r == kGiveUp) {
    if (session.Aborted) HangUp();
    return false;
  }
  return LogOnAt(page);
}

void EndAttempt() {
  session.BannerArmed = false;
  if (session.BannerOpen) ReportIoError(captures.BannerFile.Close(), kBannerCloseStep);
  session.BannerOpen = false;
}

void HangUpAndWaitForCarrierDrop() {
  HangUp();
  double start = SecondsSinceMidnight();
  while (CarrierDetect()) {
    double elapsed = ElapsedSince(start);
    if (elapsed > kCarrierDropLimitSeconds) return;
    IdleFor(kCarrierDropLimitSeconds - elapsed);
  }
}

}  // namespace

void SendModemCommand(const std::string& command) {
  if (session.Aborted) return;
  SendModemText(command);
  PumpFor(kAfterTerminatorSeconds);
}

bool GoToPage(const std::string& page) {
  ShowGoToPageHelp();
  if (!CarrierDetect()) ClearOnlineWindow();
  for (;;) {
    bool ok = Attempt(page);
    EndAttempt();
    if (ok || session.Aborted) return ok;
    if (CarrierDetect()) HangUpAndWaitForCarrierDrop();
  }
}

bool LogOn() {
  return GoToPage("");
}

bool LogOff() {
  if (CarrierDetect() && session.MailWaiting) {
    const std::string& line = session.CurrentLine;
    bool atDigit = !line.empty() && line[0] >= '0' && line[0] <= '9';
    bool ok = atDigit || SendCommand("EXI");
    if (ok && hooks.ReadWaitingMail) hooks.ReadWaitingMail();
  }
  if (session.StayOnline || !CarrierDetect()) return true;
  if (LineStartsWith("Com")) SendCommand("EXI");
  bool savedBlanksOff = session.BlanksOff;
  session.BlanksOff = true;
  SendLine(session.RtcMode && session.CurrentLine.empty() ? "/BYE" : "BYE");
  bool ended = false;
  if (WaitFor("OFF")) {
    StopCallMeter();
    PumpFor(kAfterOffSeconds);
    HangUp();
    ended = true;
  }
  session.BlanksOff = savedBlanksOff;
  return ended;
}

void OpenLine() {
  serial.ReceiveRing.fill(' ');
  TakeLineSettings();
  SerialOpen();
  session.Aborted = false;
}

void ReopenLine() {
  uint16_t head = serial.RxHead;
  uint16_t tail = serial.RxTail;
  SerialClose();
  TakeLineSettings();
  SerialOpen();
  serial.RxHead = head;
  serial.RxTail = tail;
}

void SessionStartUp() {
  DrawFreshOnlineScreen();
  if (settings::state.Switch.ModemResetAtStart) SendModemCommand(settings::Config.ResetCommand);
}

}  // namespace quillon::comm

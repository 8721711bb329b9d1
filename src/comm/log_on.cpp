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
#include "settings/unconfirmed_password.h"
#include "ui/help_lines.h"
#include "ui/message_box.h"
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

// The attempts of one GoToPage that ended without a call: the limits count them.
struct Tries {
  int failedConnections = 0;
  int failedLogOnCalls = 0;
};

// Ends GoToPage for good: the reason for an unattended run, the line hung up, the message.
void GiveUp(LogOnFailure failure, const std::string& message) {
  session.Aborted = true;
  session.LastLogOnFailure = failure;
  HangUp();
  ui::MessageBox(message);
}

// Counts an attempt that brought no connection; false when the limit is reached.
bool TryAnotherConnection(Tries& tries) {
  const int limit = session.ConnectAttemptLimit;
  if (limit <= 0 || ++tries.failedConnections < limit) return true;
  GiveUp(LogOnFailure::kNoConnection, kNoConnection);
  return false;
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

// From the connection to "Orvia": the H characters, user number, password and page.
bool LogOnAt(const std::string& page) {
  const settings::ConfigRecord& config = settings::Config;
  // After a password change whose answer was lost the service holds one of two passwords: the
  // new one is tried first, and each time the user-number prompt comes again the other.
  std::string unconfirmed;
  const bool twoPasswords = settings::UnconfirmedPassword(unconfirmed);
  bool tryUnconfirmed = twoPasswords;
  PumpFor(kBeforeLogOnSeconds);
  SendChar('H');
  PumpFor(kBetweenHSeconds);
  SendChar('H');
  PumpFor(kBetweenHSeconds);
  SendChar('H');
  while (RxAvailable()) ProcessIncomingChar();
  if (!CarrierDetect() || !WaitForData() || !CarrierDetect()) return false;
  // The page goes with the first log-on line only; after a refusal the user number and
  // password go alone, and the page is reached with the move command once on line.
  int refusals = 0;
  for (;;) {
    TakeUserNumberPrompt();
    const std::string password = tryUnconfirmed ? unconfirmed : config.Password;
    SendMaskedText(config.UserId + "," + password);
    SendLine(refusals == 0 && !page.empty() ? "," + page : std::string());
    if (session.Aborted || !CarrierDetect()) {
      HangUp();
      return false;
    }
    int r = WaitForEither("U#", "Orvia");
    if (r == 1) {
      if (++refusals >= kMaxRefusals) {
        GiveUp(LogOnFailure::kRefused, kLogOnRefused);
        return false;
      }
      if (twoPasswords) tryUnconfirmed = !tryUnconfirmed;
      continue;
    }
    if (r == 0) {
      if (session.Aborted) HangUp();
      return false;
    }
    if (twoPasswords) settings::SettlePassword(password);
    ++session.LogOnCount;
    session.CallUp = true;
    if (session.SingleCall) session.SingleCallUp = true;
    StartCallMeter();
    session.BannerArmed = true;
    bool ok = session.NoPromptWait || WaitForPrompt();
    if (ok && refusals > 0) ok = ChangePage(page);
    return ok;
  }
}

bool Attempt(const std::string& page, Tries& tries) {
  session.BannerFileName = settings::CurrentWorkFile(".BTN");
  session.BannerOpen = false;
  if (CarrierDetect()) return ChangePage(page);
  session.CallUp = false;
  // What a call sends is marked sent in the work files: where they cannot be written, a call
  // would send everything again the next time.
  const std::string problem = hooks.WorkDirectoryProblem ? hooks.WorkDirectoryProblem() : "";
  if (!problem.empty()) {
    GiveUp(LogOnFailure::kWorkDirectory, problem);
    return false;
  }
  session.MailWaiting = false;
  session.StayOnline = false;
  serial.FlowOn = true;
  int r;
  do {
    r = Dial();
    if (r != kConnected && !session.Aborted && !TryAnotherConnection(tries)) r = kGiveUp;
  } while (r == kDialAgain);
  if (r == kGiveUp) {
    if (session.Aborted) HangUp();
    return false;
  }
  const int accepted = session.LogOnCount;
  if (LogOnAt(page)) return true;
  // A call that ended before the service accepted the log-on: the service may be hanging up on
  // a wrong password, and dialling it again without end would run up the bill.
  if (session.Aborted) return false;
  if (session.LogOnCount != accepted) {
    tries.failedLogOnCalls = 0;  // accepted, then lost: the count starts again
    return false;
  }
  if (++tries.failedLogOnCalls >= kMaxFailedLogOnCalls) {
    GiveUp(LogOnFailure::kRefused, kLogOnCallsFailed);
  }
  return false;
}

void EndAttempt() {
  session.BannerArmed = false;
  if (session.BannerOpen) {
    const std::string capturing =
        platform::dos::NameBeside(session.BannerFileName, kBannerCaptureFile);
    int error = captures.BannerFile.Close();
    if (error == platform::dos::kOk && !session.BannerFailed) {
      error = platform::dos::ReplaceFile(capturing, session.BannerFileName);
    }
    ReportIoError(error, kBannerCloseStep);
    if (error != platform::dos::kOk || session.BannerFailed) platform::dos::DeleteFile(capturing);
  }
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
  session.LastLogOnFailure = LogOnFailure::kNone;
  Tries tries;
  for (;;) {
    if (SingleCallLost()) return false;
    bool ok = Attempt(page, tries);
    EndAttempt();
    if (ok || session.Aborted) return ok;
    if (CarrierDetect()) HangUpAndWaitForCarrierDrop();
  }
}

bool SingleCallLost() {
  if (!session.SingleCall || !session.SingleCallUp || CarrierDetect()) return false;
  session.Aborted = true;
  ShowOnlineNote(kSingleCallLost);
  return true;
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
    // A call lost before the waiting mail was read in full has not ended as it should.
    if (!CarrierDetect()) return false;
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

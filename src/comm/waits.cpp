#include "comm/waits.h"

#include <algorithm>
#include <array>

#include "comm/call_watch.h"
#include "comm/capture_slots.h"
#include "comm/incoming.h"
#include "comm/run_bound.h"
#include "comm/serial_port.h"
#include "comm/session_clock.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "settings/config_record.h"
#include "ui/get_key.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::comm {
namespace {

namespace ch = platform::ch;

constexpr double kPromptQuietCharacters = 10;
constexpr double kPromptQuietLeast = 0.02;
constexpr double kBitsPerCharacter = 10;
constexpr double kLineGapSeconds = 0.25;
// A line quiet this long has said what it had to say.
constexpr double kResumeQuietSeconds = 2.0;
// A command rejected this many times in a row has failed.
constexpr int kMostRejections = 3;

// Swaps the configured prompt character for the length of one call.
class PromptOverride {
 public:
  explicit PromptOverride(char promptChar) : saved_(settings::Config.PromptChar) {
    settings::Config.PromptChar = promptChar;
  }
  ~PromptOverride() { settings::Config.PromptChar = saved_; }

 private:
  char saved_;
};

// A match position in a text the line is watched for. A character that breaks a partial match
// starts the search again without being compared with the text's first character.
struct Match {
  const std::string& text;
  size_t matched = 0;
  void Advance(uint8_t c) {
    if (matched < text.size() && c == static_cast<uint8_t>(text[matched])) {
      ++matched;
    } else {
      matched = 0;
    }
  }
  bool Complete() const { return matched >= text.size(); }
};

// Waits for the next received byte with the idle time-out; false when none came, F4 or Esc
// ended the wait, or the call was lost.
bool NextByteArrives(const CallWatch& call) {
  double timeout = settings::Config.TimeoutSeconds;
  double start = SecondsSinceMidnight();
  while (!RxAvailable()) {
    CheckKeyboardOnline();
    if (session.FixPromptRequest || session.Aborted || RxAvailable() || call.Lost()) break;
    double elapsed = ElapsedSince(start);
    if (elapsed > timeout) break;
    IdleFor(timeout - elapsed);
  }
  return !session.FixPromptRequest && !session.Aborted && RxAvailable();
}

// Feeds received characters to the matches until one is complete or the wait ends.
template <size_t N>
void WatchFor(std::array<Match, N>& matches) {
  const CallWatch call;
  for (;;) {
    if (!NextByteArrives(call)) return;
    ProcessIncomingChar();
    CheckKeyboardOnline();
    bool complete = false;
    for (Match& m : matches) {
      m.Advance(session.PrevChar);
      complete = complete || m.Complete();
    }
    if (complete || session.FixPromptRequest || session.Aborted) return;
    // A lost carrier ends the wait once what arrived before it has been read: a peer's last
    // words can come in the same moment as the loss.
    if (call.Lost() && !RxAvailable()) return;
  }
}

// After the prompt character: true when the line stays quiet (NULs aside) for the prompt's
// quiet.
bool PromptStaysQuiet() {
  const double quiet = PromptQuietSeconds();
  double start = SecondsSinceMidnight();
  for (;;) {
    double elapsed = ElapsedSince(start);
    if (elapsed > quiet) return true;
    if (!RxAvailable()) {
      IdleFor(quiet - elapsed);
      continue;
    }
    ProcessIncomingChar();
    if (session.PrevChar != 0) return false;
  }
}

void SoundNoticeReply() {
  platform::Platform& p = platform::Current();
  for (int hz : {4000, 2000, 1000}) p.Beep(hz, 100);
}

bool AnswerNotices(bool found) {
  while (!session.NoticeList.empty()) {
    std::string name = session.NoticeList.front();
    session.NoticeList.pop_front();
    if (!found) continue;
    session.NoticeReplyOn = false;
    found = SendCommand("N " + name + " This is Quillon speaking.  I will page " +
                        settings::Config.MailAddress + " for you.");
    session.NoticeReplyOn = true;
    SoundNoticeReply();
  }
  return found;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// Sends a command line and waits for the prompt, again while the service rejects it (three
// attempts in all); a missing prompt ends the repeats.
template <typename Send>
bool SendUntilTaken(const Send& send) {
  return RepeatWhileRejected([&send] {
    if (session.Aborted) return false;
    send();
    return WaitForPrompt();
  });
}

}  // namespace

bool TakeWaitingEsc() {
  platform::Platform& p = platform::Current();
  // A request to end the program (SIGTERM, SIGHUP) counts as Esc.
  if (p.EndRequested()) return true;
  // Keys typed before the Esc stay where they are, for whatever reads them.
  return p.KeyWaiting() && p.TakeWaitingChar(ch::kEsc);
}

void CheckKeyboardOnline() {
  CheckRunBound();
  // A locked keyboard keeps its keys for the script that locked it, but Esc still aborts.
  if (session.KeyboardLocked) {
    if (TakeWaitingEsc()) session.Aborted = true;
    return;
  }
  if (!ui::KeyWaiting()) return;
  // A hot key may open a capture file in the file reader: it shows every line so far.
  FlushCaptureSlots();
  ui::state.HelpTopic.clear();
  uint8_t key = ui::GetKey();
  if (key == 0) {
    uint8_t scan = ui::ReadKeyCode();
    if (scan == platform::scan::F(4)) {
      session.FixPromptRequest = true;
    } else if (scan == platform::scan::F(5)) {
      session.StayOnline = !session.StayOnline;
      UpdateStatusLine();
    }
  } else if (key == ch::kEsc) {
    session.Aborted = true;
  } else {
    SendChar(key);
  }
}

void DrainInput() {
  while (RxAvailable() && !session.Aborted) {
    ProcessIncomingChar();
    CheckKeyboardOnline();
  }
}

void PumpFor(double seconds) {
  double start = SecondsSinceMidnight();
  for (;;) {
    ProcessIncomingChar();
    CheckKeyboardOnline();
    if (session.Aborted) return;
    double elapsed = ElapsedSince(start);
    if (elapsed > seconds) return;
    if (!RxAvailable()) IdleFor(seconds - elapsed);
  }
}

bool WaitFor(const std::string& text) {
  std::array<Match, 1> matches{Match{text}};
  WatchFor(matches);
  bool result = session.FixPromptRequest || matches[0].Complete();
  session.FixPromptRequest = false;
  return result;
}

int WaitForEither(const std::string& a, const std::string& b) {
  std::array<Match, 2> matches{Match{a}, Match{b}};
  WatchFor(matches);
  session.FixPromptRequest = false;
  if (matches[1].Complete()) return 2;
  return matches[0].Complete() ? 1 : 0;
}

double PromptQuietSeconds() {
  double speed = std::max<double>(settings::Config.Speed, 1);
  return std::max(kPromptQuietCharacters * kBitsPerCharacter / speed, kPromptQuietLeast);
}

bool LineStartsWith(const std::string& text) {
  return session.CurrentLine.starts_with(text);
}

bool WaitForPrompt() {
  do {
    if (!WaitFor(std::string(1, settings::Config.PromptChar))) return false;
  } while (!PromptStaysQuiet());
  bool found = true;
  if (LineStartsWith("Enter #, <P") && session.AutoContinue) found = SendCommand("C");
  if (LineStartsWith("P ") && session.NoticeReplyOn && !session.NoticeList.empty()) {
    found = AnswerNotices(found);
  }
  std::string before = RxLineBack(1);
  if (Contains(before, "not a member")) found = SendCommand("Y");
  if (Contains(before, "Enter #, <C")) found = SendCommand("PRO NON");
  if (Contains(before, "BROwse, ")) found = SendCommand("PRO NON");
  return found;
}

bool WaitForPromptWith(char promptChar) {
  PromptOverride prompt(promptChar);
  return WaitForPrompt();
}

bool SendCommand(const std::string& text) {
  return SendUntilTaken([&text] { SendLine(text); });
}

bool RepeatWhileRejected(const std::function<bool()>& attempt) {
  for (int attempts = 1;; ++attempts) {
    if (!attempt() || session.Aborted) return false;
    if (!LineBackWasRejection()) return true;
    if (attempts == kMostRejections) return false;
  }
}

bool SendCommandWithPrompt(const std::string& text, char promptChar) {
  if (session.Aborted) return false;
  PromptOverride prompt(promptChar);
  return SendCommand(text);
}

void SendMaskedText(const std::string& text) {
  session.MaskEcho = true;
  SendText(text);
  DrainInput();
  session.MaskEcho = false;
}

bool SendMaskedCommand(const std::string& text) {
  return SendUntilTaken([&text] {
    SendMaskedText(text);
    SendChar(ch::kCr);
  });
}

bool SendMaskedCommandWithPrompt(const std::string& text, char promptChar) {
  if (session.Aborted) return false;
  PromptOverride prompt(promptChar);
  return SendMaskedCommand(text);
}

bool ReadLine(std::string& line) {
  uint8_t prompt = static_cast<uint8_t>(settings::Config.PromptChar);
  // A line that stalls for the time-out, or a line whose carrier is gone, ends the read: the
  // service that fell silent must not hold the call.
  const CallWatch call;
  double lastData = SecondsSinceMidnight();
  // The carriage return that ended the line before does not end this one: a line is read only
  // once something of it has come.
  bool received = false;
  for (;;) {
    if (RxAvailable()) {
      lastData = SecondsSinceMidnight();
      received = true;
    }
    do {
      ProcessIncomingChar();
      CheckKeyboardOnline();
    } while (!session.Aborted && session.PrevChar != ch::kCr && RxAvailable());
    if (!RxAvailable()) {
      IdleFor(20.0 / settings::Config.Speed);
      // After a prompt character the prompt's own silence tells whether the line ends there.
      if (!RxAvailable())
        IdleFor(session.PrevChar == prompt ? PromptQuietSeconds() : kLineGapSeconds);
    }
    if (session.Aborted || (received && session.PrevChar == ch::kCr)) break;
    if (!RxAvailable() && session.PrevChar == prompt) break;
    if (!RxAvailable() &&
        (call.Lost() || ElapsedSince(lastData) > settings::Config.TimeoutSeconds)) {
      return false;
    }
  }
  if (session.PrevChar != ch::kCr || session.Aborted) return false;
  line = session.CurrentLine;
  return true;
}

bool ResumeAtPrompt() {
  const CallWatch call;
  const double timeout = settings::Config.TimeoutSeconds;
  const double start = SecondsSinceMidnight();
  double quietFrom = start;
  while (!session.Aborted && !call.Lost() && ElapsedSince(start) <= timeout) {
    if (RxAvailable()) {
      DrainInput();
      quietFrom = SecondsSinceMidnight();
      continue;
    }
    double quiet = ElapsedSince(quietFrom);
    if (quiet >= kResumeQuietSeconds) break;
    CheckKeyboardOnline();
    IdleFor(kResumeQuietSeconds - quiet);
  }
  if (session.Aborted || call.Lost()) return false;
  return SendCommand("");
}

bool WaitForData() {
  double timeout = settings::Config.TimeoutSeconds;
  double start = SecondsSinceMidnight();
  for (;;) {
    CheckKeyboardOnline();
    double elapsed = ElapsedSince(start);
    if (RxAvailable() || session.Aborted || elapsed > timeout || !CarrierDetect()) break;
    IdleFor(timeout - elapsed);
  }
  return RxAvailable();
}

bool LineBackWasRejection() {
  std::string line = RxLineBack(2);
  line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size()
                                                                 : line.find_first_not_of(' '));
  return line.starts_with("Unrec") || line.starts_with("Choice no");
}

void FreeNoticeList() {
  session.NoticeList.clear();
}

}  // namespace quillon::comm

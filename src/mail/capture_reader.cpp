#include "mail/capture_reader.h"

#include <algorithm>

#include "comm/incoming.h"
#include "comm/serial_port.h"
#include "comm/session_clock.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "settings/config_record.h"

namespace quillon::mail {
namespace {

namespace ch = platform::ch;
using comm::session;

// The time-out recovery discards input until the line has been quiet this long.
constexpr double kQuietSeconds = 36 / platform::kTicksPerSecond;

// Waits until a received byte is waiting or the seconds have passed; keys wait meanwhile.
void WaitForByte(double seconds) {
  platform::Platform& p = platform::Current();
  double deadline = p.Now() + seconds;
  while (!comm::RxAvailable() && p.Now() < deadline) p.WaitWithoutKeys(deadline);
}

int LineSpeed() {
  return std::max<int>(settings::Config.Speed, 1);
}

// Two characters' time at ten bits a character, in milliseconds.
int TwoCharactersMs() {
  return 20000 / LineSpeed();
}

}  // namespace

CaptureReader::CaptureReader(const std::string& endPrompt) : endPrompt_(endPrompt) {}

void CaptureReader::ReadOneLine() {
  const double timeout = settings::Config.TimeoutSeconds;
  const auto prompt = static_cast<uint8_t>(settings::Config.PromptChar);
  // The idle time-out counts from the last moment a character was waiting; the clock is read
  // only when none is.
  double start = comm::SecondsSinceMidnight();
  bool received = false;
  promptSeen_ = false;
  for (;;) {
    if (comm::RxAvailable()) {
      received = true;
      comm::ProcessIncomingChar();
    } else {
      if (received) start = comm::SecondsSinceMidnight();
      received = false;
      timedOut_ = comm::ElapsedSince(start) > timeout;
    }
    WatchKeyboard();
    if (session.PrevChar == prompt) {
      promptSeen_ = true;
      TakePromptQuiet();
    }
    if (session.PrevChar == ch::kCr || promptSeen_ || session.CurrentLine == endPrompt_ ||
        session.Aborted || timedOut_) {
      return;
    }
    if (!comm::RxAvailable()) {
      // A lost carrier ends the capture once what arrived before it has been read.
      if (call_.Lost()) {
        carrierLost_ = true;
        return;
      }
      if (received) start = comm::SecondsSinceMidnight();
      received = false;
      comm::IdleFor(timeout - comm::ElapsedSince(start));
    }
  }
}

void CaptureReader::WatchKeyboard() {
  // Looking at the keyboard costs a system call on the host: while output streams in, every
  // so many characters is often enough for Esc to be felt at once.
  if (comm::RxAvailable() && ++charactersSinceKeys_ < comm::kCharactersBetweenKeys) return;
  charactersSinceKeys_ = 0;
  comm::CheckKeyboardOnline();
}

void CaptureReader::TakePromptQuiet() {
  if (session.CurrentLine == endPrompt_) {
    WaitForByte(std::max(TwoCharactersMs(), 1) / 1000.0);
  } else {
    // The silence that shows the prompt character to end the output, as the session engine's
    // prompt wait takes it: a few character times at the line's speed, not a second.
    WaitForByte(comm::PromptQuietSeconds());
  }
  while (promptSeen_ && comm::RxAvailable()) {
    comm::ProcessIncomingChar();
    if (session.PrevChar != 0) promptSeen_ = false;
  }
}

bool CaptureReader::OutputGoesOn() {
  WaitForByte(comm::PromptQuietSeconds());
  return comm::RxAvailable() && !session.Aborted && !timedOut_ && !promptSeen_;
}

void CaptureReader::TakeLineFeed() {
  const double timeout = settings::Config.TimeoutSeconds;
  double start = comm::SecondsSinceMidnight();
  while (session.PrevChar != ch::kLf && !session.Aborted) {
    if (comm::RxAvailable()) {
      comm::ProcessIncomingChar();
      WatchKeyboard();
      if (!comm::RxAvailable()) start = comm::SecondsSinceMidnight();
      continue;
    }
    // A service that ends its lines without line feeds, or falls silent after a carriage
    // return, must not hold the capture for ever.
    double elapsed = comm::ElapsedSince(start);
    if (elapsed > timeout) {
      timedOut_ = true;
      return;
    }
    if (call_.Lost()) {
      carrierLost_ = true;
      return;
    }
    comm::CheckKeyboardOnline();
    comm::IdleFor(timeout - elapsed);
  }
}

bool CaptureReader::Interrupted() const {
  return session.Aborted || timedOut_ || carrierLost_ || gaveUp_;
}

bool CaptureReader::Ended() const {
  return session.Aborted || timedOut_ || carrierLost_ || promptSeen_;
}

void CaptureReader::RecoverFromTimeOut() const {
  if ((!timedOut_ && !gaveUp_) || session.Aborted || carrierLost_) return;
  comm::SendChar(ch::kCr);
  // A service that never falls silent is given up on after the time-out.
  platform::Platform& p = platform::Current();
  double giveUp = p.Now() + std::max<double>(settings::Config.TimeoutSeconds, kQuietSeconds);
  for (;;) {
    WaitForByte(kQuietSeconds);
    if (!comm::RxAvailable()) return;
    uint8_t byte;
    while (comm::RxAvailable()) comm::RxGetChar(byte);
    comm::CheckKeyboardOnline();
    if (session.Aborted || call_.Lost() || p.Now() >= giveUp) return;
  }
}

}  // namespace quillon::mail

#include "comm/xmodem_link.h"

#include <algorithm>

#include "comm/call_watch.h"
#include "comm/run_bound.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/xmodem_keys.h"
#include "comm/xmodem_state.h"
#include "platform/platform.h"
#include "settings/config_record.h"
#include "ui/colours.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/text_utils.h"

namespace quillon::comm {
namespace {

constexpr int kErrorLimit = 10;
constexpr double kCancelPause = 1.0;
constexpr int kStatusWidth = 30;
constexpr double kSecondsPerDay = 86400;
constexpr uint8_t kBackspace = 0x08;
constexpr double kQuietSeconds = 36 / platform::kTicksPerSecond;
constexpr double kBlockWait = 15;
constexpr double kBitsPerByte = 10;
constexpr int kBlockOverhead = 5;  // header, number, complement, two CRC bytes
// The quiet after an EOT: eight character times, and never less than the modem's batch of
// received bytes takes to arrive.
constexpr double kEndQuietCharacters = 8;
constexpr double kEndQuietLeast = 0.01;

int CanRunAfter(int canRun, uint8_t byte) {
  if (byte == kCan) return canRun + 1;
  return byte == kBackspace && canRun > 0 ? canRun : 0;
}

// One wait until the deadline (or until a key or the line wakes it); false when Esc cancelled
// the transfer meanwhile.
bool TransferWait(double deadline) {
  platform::Current().Wait(deadline);
  return !CheckEscape();
}

}  // namespace

bool CheckEscape() {
  CheckRunBound();
  if (!EscapePressed()) return false;
  if (!xmodem.TransferDone) {
    CancelTransfer();
    xmodem.TransferDone = true;
    if (!xmodem.Download) session.Aborted = true;
  }
  return true;
}

bool ReadByteTimed(double seconds, uint8_t& byte) {
  platform::Platform& p = platform::Current();
  double deadline = p.Now() + seconds;
  const CallWatch call;
  while (!RxAvailable() && p.Now() < deadline) {
    // Nothing more comes over a line that is gone: the transfer ends at once.
    if (call.Lost()) {
      ShowTransferStatus("CARRIER LOST");
      xmodem.TransferDone = true;
      return false;
    }
    if (!TransferWait(deadline)) return false;
  }
  if (!RxAvailable()) return false;
  RxGetChar(byte);
  return true;
}

void PauseSeconds(double seconds) {
  platform::Platform& p = platform::Current();
  double deadline = p.Now() + seconds;
  while (p.Now() < deadline && TransferWait(deadline)) {
  }
}

void CancelTransfer() {
  platform::Platform& p = platform::Current();
  for (int i = 0; i < 2; ++i) {
    TxRawChar(kCan);
    double deadline = p.Now() + kCancelPause;
    while (p.Now() < deadline) p.WaitWithoutKeys(deadline);
    serial.RxTail = serial.RxHead;
  }
}

int DiscardWaiting(int canRun) {
  uint8_t byte = 0;
  while (RxAvailable()) {
    RxGetChar(byte);
    canRun = CanRunAfter(canRun, byte);
  }
  return canRun;
}

bool WaitLineQuiet() {
  return LineStaysQuiet(kQuietSeconds);
}

bool LineStaysQuiet(double seconds) {
  platform::Platform& p = platform::Current();
  double deadline = p.Now() + seconds;
  while (!RxAvailable() && p.Now() < deadline) {
    if (!TransferWait(deadline)) return false;
  }
  return !RxAvailable();
}

double EndQuietSeconds() {
  double speed = std::max<double>(settings::Config.Speed, 1);
  return std::max(kEndQuietCharacters * kBitsPerByte / speed, kEndQuietLeast);
}

double PurgeLimit() {
  double speed = std::max<double>(settings::Config.Speed, 1);
  double twoBlocks = 2 * (kLargeBlock + kBlockOverhead) * kBitsPerByte / speed;
  return std::max(kBlockWait, twoBlocks + kQuietSeconds);
}

Purge PurgeLine(uint8_t lastByte, double until) {
  platform::Platform& p = platform::Current();
  int canRun = CanRunAfter(0, lastByte);
  while (!WaitLineQuiet()) {
    // A line that floods gives the waits no chance to see a key.
    if (xmodem.TransferDone || CheckEscape()) return Purge::Noisy;
    canRun = DiscardWaiting(canRun);
    if (p.Now() >= until) return canRun >= 2 ? Purge::Cancelled : Purge::Noisy;
  }
  if (xmodem.TransferDone) return Purge::Noisy;
  return canRun >= 2 ? Purge::Cancelled : Purge::Quiet;
}

void AnswerAfterPurge(Purge purge, uint8_t answer) {
  if (xmodem.TransferDone) return;
  if (purge == Purge::Cancelled) {
    EndCancelledByPeer();
    return;
  }
  // A line that never goes quiet (noise, an echo, a babbling peer) must not hold the transfer:
  // the failed purge is an error, so the error limit ends it.
  if (purge == Purge::Noisy) CountError();
  if (!xmodem.TransferDone) TxRawChar(answer);
}

void NakBlock(uint8_t lastByte) {
  if (xmodem.TransferDone) return;
  AnswerAfterPurge(PurgeLine(lastByte, platform::Current().Now() + PurgeLimit()), kNak);
}

void EndCancelledByPeer() {
  ShowTransferStatus(xmodem.Download ? "DOWNLOAD CANCELLED BY ORVIA" : "UPLOAD CANCELLED BY ORVIA");
  TxRawChar(kAck);
  xmodem.TransferDone = true;
  session.Aborted = true;
}

void EndOnFileError(const std::string& status) {
  ShowTransferStatus(status);
  CancelTransfer();
  xmodem.TransferDone = true;
  session.Aborted = true;
}

void CountError() {
  if (xmodem.TransferDone) return;
  if (++xmodem.ErrorCount >= kErrorLimit) {
    CancelTransfer();
    xmodem.TransferDone = true;
  }
}

void ShowTransferStatus(const std::string& text) {
  ui::WriteAt(ui::state.ScreenRows - 2, 3, ui::Colour(ui::kFormValueColour),
              ui::PadRight(text, kStatusWidth));
}

double SecondsOfDay() {
  platform::DosDateTime t = platform::Current().LocalTime();
  return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths / 100.0;
}

double SecondsSince(double startOfDay) {
  double elapsed = SecondsOfDay() - startOfDay;
  return elapsed < 0 ? elapsed + kSecondsPerDay : elapsed;
}

}  // namespace quillon::comm

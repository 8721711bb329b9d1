#include "comm/xmodem_link.h"

#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/xmodem_state.h"
#include "platform/platform.h"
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

int CanRunAfter(int canRun, uint8_t byte) {
  if (byte == kCan) return canRun + 1;
  return byte == kBackspace && canRun > 0 ? canRun : 0;
}

}  // namespace

bool ReadByteTimed(double seconds, uint8_t& byte) {
  platform::Platform& p = platform::Current();
  double deadline = p.Now() + seconds;
  while (!RxAvailable() && p.Now() < deadline) p.WaitWithoutKeys(deadline);
  if (!RxAvailable()) return false;
  RxGetChar(byte);
  return true;
}

void PauseSeconds(double seconds) {
  platform::Platform& p = platform::Current();
  double deadline = p.Now() + seconds;
  while (p.Now() < deadline) p.WaitWithoutKeys(deadline);
}

void CancelTransfer() {
  for (int i = 0; i < 2; ++i) {
    TxRawChar(kCan);
    PauseSeconds(kCancelPause);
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

bool PurgeSawCancel(uint8_t lastByte) {
  int canRun = CanRunAfter(0, lastByte);
  while (!WaitLineQuiet()) canRun = DiscardWaiting(canRun);
  return canRun >= 2;
}

void NakBlock(uint8_t lastByte) {
  if (PurgeSawCancel(lastByte)) {
    EndCancelledByPeer();
  } else {
    TxRawChar(kNak);
  }
}

void EndCancelledByPeer() {
  ShowTransferStatus(xmodem.Download ? "DOWNLOAD CANCELLED BY ORVIA" : "UPLOAD CANCELLED BY ORVIA");
  TxRawChar(kAck);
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

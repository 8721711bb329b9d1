/*
 * Draws the bottom status row from the session and serial switches, and watches carrier and DTR so
 * that row is redrawn when they change. UpdateStatusLine stores the carrier and DTR it read in
 * session.LastCarrier and LastDtr. CheckLineStatus compares fresh readings with those stored
 * values, so it relies on a drawing having set them. WaitKeyWithStatus repeats that check, then a
 * capture-slot flush and a platform wait, until a key or an exit request arrives. ReportIoError
 * shows a coded error on row 1 with a tone.
 */
#include "comm/status_line.h"

#include <string>

#include "comm/call_meter.h"
#include "comm/capture_slots.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "platform/platform.h"
#include "ui/colours.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::comm {
namespace {

constexpr int kCaptureCountWidth = 7;
constexpr int kErrorHertz = 2000;
constexpr int kErrorMilliseconds = 20;

std::string CaptureItem() {
  if (!session.CaptureOn) return " Capture OFF     ";
  std::string count = std::to_string(session.CaptureBytes);
  // Pads the count to seven characters so the item is as wide as the OFF text; for example 1234
  // gives " Capture 1234    ", 17 characters. A count of eight or more digits widens it.
  if (count.size() < kCaptureCountWidth) count.append(kCaptureCountWidth - count.size(), ' ');
  return " Capture " + count + " ";
}

}  // namespace

void UpdateStatusLine() {
  session.LastCarrier = CarrierDetect();
  session.LastDtr = DtrIsOn();
  // Each item has the same width in both of its states, so a redraw fully covers the text it
  // replaces.
  const std::string items[] = {
      session.LastCarrier ? "On " : "Off",
      session.LastDtr ? "RDY" : "   ",
      session.SevenBit ? "7bit" : "8bit",
      serial.LocalEcho ? "ECHO" : "    ",
      session.RtcMode ? "RTC" : "   ",
      session.StayOnline ? "STAY" : "    ",
      session.BlanksOff ? "Blanks OFF" : "Blanks OK ",
      CaptureItem(),
      serial.FlowOn ? " " : "X",
  };
  // Written straight to the cells: the window, cursor and colour of the caller stay as they are.
  int row = ui::state.ScreenRows;
  int column = 1;
  for (const std::string& item : items) {
    ui::PutText(item, row, column, ui::Colour(ui::kBannerColour));
    column += static_cast<int>(item.size());
    ui::PutText(" ", row, column, ui::Colour(ui::kNormalColour));
    ++column;
  }
  // The call meter is stopped whenever a drawing finds no carrier.
  if (!session.LastCarrier) StopCallMeter();
}

void CheckLineStatus() {
  bool carrier = CarrierDetect();
  // Hangs up only when the carrier goes from present to absent. A carrier that was already absent
  // causes no hang-up.
  if (session.LastCarrier && !carrier) HangUp();
  // The redraw stores the new readings, so each change causes one redraw.
  if (CarrierDetect() != session.LastCarrier || DtrIsOn() != session.LastDtr) UpdateStatusLine();
}

void WaitKeyWithStatus() {
  platform::Platform& p = platform::Current();
  for (;;) {
    CheckLineStatus();
    // The line is checked before the key test, so a lost carrier is handled even when a key is
    // already waiting.
    if (p.KeyWaiting() || ui::state.ExitRequested) return;
    FlushCaptureSlots();
    p.Wait(platform::kForever);
  }
}

void ReportIoError(int result, int where) {
  if (result == 0) return;
  ui::PutText("IO:" + std::to_string(result) + "/" + std::to_string(where) + ".", 1, 1,
              ui::Colour(ui::kBannerColour));
  platform::Current().Beep(kErrorHertz, kErrorMilliseconds);
}

}  // namespace quillon::comm

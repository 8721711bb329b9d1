/*
 * Lays out the conference screen from the current screen height: received text from row 3 to
 * ConferenceBottomRow, then a separator row, then a three-row input area. ToggleRtcMode switches
 * this layout on and off, and InConferenceWindow lets other code write into the conference window
 * and then gives the caller back its window, colour and cursor.
 */
#include "comm/rtc_screen.h"

#include "comm/incoming.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "ui/colours.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::comm {
namespace {

constexpr int kScreenColumns = 80;
constexpr int kTextTop = 3;
constexpr uint8_t kSeparator = 0xC4;  // ─

}  // namespace

// With 25 rows, the text ends at row 20, the separator is row 21 and the input area is rows 22 to
// 24.
int ConferenceBottomRow() {
  return ui::state.ScreenRows - 5;
}
int SeparatorRow() {
  return ui::state.ScreenRows - 4;
}
int InputTopRow() {
  return ui::state.ScreenRows - 3;
}
int InputBottomRow() {
  return ui::state.ScreenRows - 1;
}

void ToggleRtcMode() {
  int x = ui::ScreenCursorColumn();
  int y = ui::ScreenCursorRow();
  // The branch tests the layout still in force, because RtcMode flips only at the end.
  if (session.RtcMode) {
    ui::screen.TextColour = ui::Colour(ui::kTextColour);
    ui::ScrollRegionUp(1, SeparatorRow(), kScreenColumns, InputBottomRow(), 0);
    ui::SetTextWindow(1, kTextTop, kScreenColumns, InputBottomRow());
    session.BlanksOff = false;
    serial.LocalEcho = true;
  } else {
    // The cursor must stay above the new input area: the text moves up to make room.
    int lowest = ui::state.ScreenRows - 7;
    // With 25 rows, lowest is 18: a cursor on row 22 scrolls the text up 4 rows and lands on row
    // 18.
    if (y > lowest) {
      ui::ScrollRegionUp(1, kTextTop, kScreenColumns, InputBottomRow(), y - lowest);
      y = lowest;
    }
    ui::PutRepeated(kScreenColumns, kSeparator, SeparatorRow(), 1, ui::Colour(ui::kFrameColour));
    ui::SetTextWindow(1, kTextTop, kScreenColumns, ConferenceBottomRow());
    session.BlanksOff = true;
    serial.LocalEcho = false;
  }
  ui::MoveCursorAbsolute(x, y);
  session.RtcMode = !session.RtcMode;
  UpdateStatusLine();
}

void InConferenceWindow(const std::function<void()>& work) {
  ui::CursorPosition cursor;
  ui::CursorShape shape;
  ui::SaveCursor(cursor, shape);
  const ui::ScreenState saved = ui::screen;
  ui::SetTextWindow(1, kTextTop, kScreenColumns, ConferenceBottomRow());
  ui::screen.TextColour = ui::Colour(ui::kTextColour);
  ui::MoveCursorAbsolute(session.OnlineCursorColumn, session.OnlineCursorRow);
  work();
  session.OnlineCursorRow = ui::ScreenCursorRow();
  session.OnlineCursorColumn = ui::ScreenCursorColumn();
  // The saved window limits are 0-based, while SetTextWindow takes 1-based columns and rows.
  ui::SetTextWindow(saved.WindowMinColumn + 1, saved.WindowMinRow + 1, saved.WindowMaxColumn + 1,
                    saved.WindowMaxRow + 1);
  ui::screen.TextColour = saved.TextColour;
  ui::RestoreCursor(cursor, shape);
}

void ShowIncomingInConference() {
  if (!RxAvailable()) return;
  InConferenceWindow([] {
    // The check above ensures at least one byte is waiting; the loop stops as soon as a key waits,
    // so typing is answered.
    do {
      ProcessIncomingChar();
    } while (!ui::KeyWaiting() && RxAvailable());
  });
}

}  // namespace quillon::comm

/*
 * Keeps the on-line screen in OnlineScreen between operations: Begin restores it, or redraws it
 * with clock and cost when UseBios is set, and End saves it back.
 */
#include "comm/online_screen.h"

#include "comm/call_meter.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "ui/colours.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::comm {

ui::ScreenBuffer OnlineScreen;

namespace {

constexpr int kScreenColumns = 80;
constexpr int kWindowTop = 3;

void SelectOnlineWindow() {
  ui::screen.TextColour = ui::Colour(ui::kTextColour);
  // Rows 3 to one above the last: rows 1 and 2 hold the banner and help, the last the status line.
  ui::SetTextWindow(1, kWindowTop, kScreenColumns, ui::state.ScreenRows - 1);
}

}  // namespace

void DrawFreshOnlineScreen() {
  ui::ClearScreenWithBanner();
  UpdateStatusLine();
  SelectOnlineWindow();
  ui::SaveScreen(OnlineScreen);
}

void BeginOnlineScreen() {
  ui::EnterLongScreen();
  if (ui::state.UseBios) {
    DrawFreshOnlineScreen();
    ShowClock();
    ShowCost();
  } else {
    ui::RestoreScreen(OnlineScreen);
  }
  UpdateStatusLine();
}

void EndOnlineScreen() {
  // Saved before leaving the long screen, so the next Begin finds this window.
  ui::SaveScreen(OnlineScreen);
  ui::LeaveLongScreen();
  ui::SetTextWindow(1, 1, kScreenColumns, ui::state.ScreenRows);
}

void ClearOnlineWindow() {
  SelectOnlineWindow();
  ui::ClearWindow();
}

void ShowOnlineNote(const std::string& text) {
  ui::WriteText("\r\n[" + text + "]\r\n");
}

void NoteFailedStep(const std::string& text) {
  ++session.FailedSteps;
  ShowOnlineNote(text);
}

}  // namespace quillon::comm

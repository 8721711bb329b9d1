#include "frame/setup.h"

#include "comm/online_screen.h"
#include "platform/keys.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace quillon::frame {

namespace {
constexpr int kPages = 2;
}  // namespace

void Setup() {
  int page = 1;
  for (;;) {
    uint8_t key = page == 1 ? ConfigurationPage() : ColourPage();
    if (key == platform::scan::kPgUp) {
      page = page == 1 ? kPages : page - 1;
    } else if (key == platform::scan::kPgDn) {
      page = page == kPages ? 1 : page + 1;
    } else {
      break;
    }
  }
  if (ui::state.ExitRequested) return;  // the program ends: nothing more is drawn
  // The on-line screen is built again with the new colours and screen size.
  ui::RestoreScreen(comm::OnlineScreen);
  ui::EnterLongScreen();
  comm::DrawFreshOnlineScreen();
  ui::LeaveLongScreen();
  ui::SetTextWindow(1, 1, 80, ui::state.ScreenRows);
}

}  // namespace quillon::frame

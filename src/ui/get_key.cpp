#include "ui/get_key.h"

#include <functional>
#include <string>

#include "platform/keys.h"
#include "platform/platform.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::ui {

namespace {

// Reads a key away, with its scan code when it is an extended key.
void RemoveKey() {
  if (ReadKeyCode() == 0) ReadKeyCode();
}

void RunHook(const std::function<void()>& hook) {
  RemoveKey();
  if (hook) hook();
}

// Handles the key waiting when it is a hot key; false when it is passed through.
bool HandleHotKey() {
  if (screen.PendingScanCode != 0) return false;  // the second half of a key already read
  uint16_t key = 0;
  if (!PeekKeyWord(key) || platform::KeyChar(key) != 0 || key == 0) return false;
  switch (platform::KeyScan(key)) {
    case platform::scan::kF1:
      if (state.HelpBusy) return false;
      RunHook(state.HelpHook);
      return true;
    case platform::scan::kAltF8:
      if (state.FileReaderBusy) return false;
      RunHook(state.FileReaderHook);
      return true;
    case platform::scan::kAltF9:
      RemoveKey();
      if (ExitConfirmed()) state.ExitRequested = true;
      return true;
    case platform::scan::kAltF10:
      RunHook(state.DosShellHook);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ExitConfirmed() {
  return !state.ConfirmExit || state.ConfirmExit();
}

uint8_t UpperCaseKey(uint8_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 32) : key;
}

uint8_t GetKey() {
  const std::string topic = state.HelpTopic;
  const int item = state.HelpItem;
  for (;;) {
    // The end of the run asked for from outside unwinds the screens as Alt-F9 does.
    if (platform::Current().EndRequested()) state.ExitRequested = true;
    if (state.ExitRequested) return kEsc;
    while (!KeyWaiting()) {
      // Nobody will type: the screen is left as Esc leaves it.
      if (platform::Current().Unattended()) return kEsc;
      platform::Current().Wait(platform::kForever);
    }
    if (platform::Current().EndRequested()) continue;
    bool handled = HandleHotKey();
    state.HelpTopic = topic;
    state.HelpItem = item;
    if (!handled) return ReadKeyCode();
  }
}

}  // namespace quillon::ui

#include "ui/message_box.h"

#include <algorithm>

#include "ui/colours.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace quillon::ui {

namespace {

constexpr size_t kLineWidth = 35;
constexpr size_t kMaxLines = 4;

}  // namespace

std::vector<std::string> MessageBoxLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string rest = text + "  Press any key...";
  while (!rest.empty()) {
    size_t length = rest.size();
    if (length > kLineWidth - 1) {
      size_t blank = rest.rfind(' ', kLineWidth - 1);
      length = blank == std::string::npos ? kLineWidth : blank + 1;
    }
    lines.push_back(rest.substr(0, length));
    rest.erase(0, length);
  }
  return lines;
}

void MessageBox(const std::string& text) {
  if (state.ExitRequested) return;
  WindowRecord window;
  OpenWindow(window, state.MidRow - 3, 20, state.MidRow + 3, 60, true);
  std::vector<std::string> lines = MessageBoxLines(text);
  // Lines past the fourth would fall on the frame and below the window.
  lines.resize(std::min(lines.size(), kMaxLines));
  for (const std::string& line : lines) {
    NextLine();
    WriteHere(Colour(kTextColour), line);
  }
  if (ReadKeyCode() == 0) ReadKeyCode();
  CloseWindow(window);
}

}  // namespace quillon::ui

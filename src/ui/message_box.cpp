#include "ui/message_box.h"

#include <algorithm>

#include "ui/colours.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/transcript.h"
#include "ui/windows.h"

namespace quillon::ui {

namespace {

constexpr size_t kLineWidth = 35;
constexpr size_t kMaxLines = 4;

// The text cut into lines at the last blank within 35 characters (the line keeps the blank), or
// after 35 when there is none.
std::vector<std::string> WrapLines(std::string rest) {
  std::vector<std::string> lines;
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

// Opens the framed window of a message box and writes the lines into it.
void OpenBox(WindowRecord& window, std::vector<std::string> lines) {
  OpenWindow(window, state.MidRow - 3, 20, state.MidRow + 3, 60, true);
  // Lines past the fourth would fall on the frame and below the window.
  lines.resize(std::min(lines.size(), kMaxLines));
  for (const std::string& line : lines) {
    NextLine();
    WriteHere(Colour(kTextColour), line);
  }
}

}  // namespace

std::vector<std::string> MessageBoxLines(const std::string& text) {
  return WrapLines(text + "  Press any key...");
}

void MessageBox(const std::string& text) {
  TranscriptLine(text);
  if (state.ExitRequested) return;
  WindowRecord window;
  OpenBox(window, MessageBoxLines(text));
  if (ReadKeyCode() == 0) ReadKeyCode();
  CloseWindow(window);
}

bool AskYesNo(const std::string& question) {
  TranscriptLine(question);
  if (state.ExitRequested) return false;
  WindowRecord window;
  OpenBox(window, WrapLines(question + "  (Y/N)"));
  bool answer = false;
  for (;;) {
    uint8_t key = ReadKeyCode();
    if (key == 0) {
      ReadKeyCode();  // an extended key is not an answer
      continue;
    }
    if (key == 'Y' || key == 'y') {
      answer = true;
      break;
    }
    if (key == 'N' || key == 'n' || key == kEsc) break;
  }
  CloseWindow(window);
  return answer;
}

}  // namespace quillon::ui

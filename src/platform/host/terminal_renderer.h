// Presents the video buffer on a terminal through ncursesw.
#pragma once

#include <cstdio>
#include <vector>

#include "platform/video_buffer.h"

typedef struct screen SCREEN;

namespace quillon::platform {

class TerminalRenderer {
 public:
  // Opens the terminal named by term (null: $TERM) on the given streams.
  TerminalRenderer(FILE* out, FILE* in, const char* term = nullptr);
  ~TerminalRenderer();
  bool Ok() const { return screen_ != nullptr; }

  // Draws the cells that changed since the last call, the cursor, and sends it all at once.
  // While the terminal is smaller than the screen in use, a notice is shown instead, and the
  // first time the terminal is asked to grow to the size needed.
  void Present(const VideoBuffer& video, bool monochrome);
  // The notice of a terminal too small is on the screen (Esc and Ctrl-C then leave the program).
  bool NoticeShown() const { return notice_shown_; }
  // The terminal changed size (SIGWINCH): take the new size and repaint everything.
  void Resize(int rows, int columns);
  // Hands the terminal back to the shell and takes it again, repainting everything.
  void Suspend();
  void Resume();
  // Gives the terminal's modes back to what the shell had while the screen stays as it is (a
  // child program takes the terminal over); Resume takes them again.
  void LendTerminal();
  // After LendTerminal, when the terminal is not taken back: the renderer ends without writing
  // to it (no cursor movement, no switch of screens), leaving it as the child left it.
  void LetGo() { let_go_ = true; }
  void Bell();

 private:
  void SetUpColours();
  void AskToGrow(int rows, int columns);
  int PairFor(uint8_t attr, bool monochrome, unsigned& extra) const;

  SCREEN* screen_ = nullptr;
  std::vector<Cell> shown_;  // what the terminal shows now, per cell of an 80 x 50 screen
  std::vector<bool> known_;  // false where the terminal's contents are not known
  bool sixteen_colours_ = false;
  bool colour_ = false;
  bool notice_shown_ = false;
  bool resize_asked_ = false;
  bool let_go_ = false;
  int last_cursor_ = -2;
};

}  // namespace quillon::platform

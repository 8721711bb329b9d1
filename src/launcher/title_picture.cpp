/*
 * Builds the launcher's title picture in memory as 80 x 25 cells. A Canvas starts as blanks on the
 * background colour, and TitlePicture draws onto it in order: the outer frame, the title box and
 * texts, the maker box, and the waiting box placed by the waiting-box constants. Later drawing
 * overwrites earlier cells.
 */
#include "launcher/title_picture.h"

#include <string>

#include "util/waiting_box.h"

namespace quillon::launcher {

namespace {

constexpr uint8_t kBackground = 0x17;  // grey on blue
constexpr uint8_t kFrameColour = 0x1B;
constexpr uint8_t kQuoteColour = 0x1F;
constexpr uint8_t kMakerColour = 0x30;  // black on cyan

class Canvas {
 public:
  Canvas() : cells_(kPictureColumns * kPictureRows, platform::Cell{' ', kBackground}) {}

  // 1-based column and row, as the system's screen coordinates.
  void Text(int row, int column, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i) {
      At(row, column + static_cast<int>(i)) = {static_cast<uint8_t>(text[i]), attr};
    }
  }
  void Centred(int row, const std::string& text, uint8_t attr) {
    // Example: the 19-character title gives (80 - 19) / 2 + 1 = 31, so it spans columns 31 to 49.
    // An odd leftover puts the extra blank on the right.
    Text(row, (kPictureColumns - static_cast<int>(text.size())) / 2 + 1, text, attr);
  }
  // A filled box with a frame of double (0xCD, 0xBA) or single (0xC4, 0xB3) lines.
  void Box(int top, int left, int bottom, int right, uint8_t attr, bool doubleLines) {
    const uint8_t h = doubleLines ? 0xCD : 0xC4, v = doubleLines ? 0xBA : 0xB3;
    const uint8_t tl = doubleLines ? 0xC9 : 0xDA, tr = doubleLines ? 0xBB : 0xBF;
    const uint8_t bl = doubleLines ? 0xC8 : 0xC0, br = doubleLines ? 0xBC : 0xD9;
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        uint8_t ch = ' ';
        // The order of the tests matters: edge columns override edge rows, and the corner tests
        // come last so each corner gets its own character.
        if (row == top || row == bottom) ch = h;
        if (column == left || column == right) ch = v;
        if (row == top && column == left) ch = tl;
        if (row == top && column == right) ch = tr;
        if (row == bottom && column == left) ch = bl;
        if (row == bottom && column == right) ch = br;
        At(row, column) = {ch, attr};
      }
    }
  }
  // Moves the cells out, leaving the canvas empty, so it is called once after all drawing.
  std::vector<platform::Cell> Take() { return std::move(cells_); }

 private:
  platform::Cell& At(int row, int column) {
    // Row 1, column 1 is index 0, and row 2, column 1 is index 80. Text must stay within its row,
    // or it carries on into the next one.
    return cells_[static_cast<size_t>((row - 1) * kPictureColumns + column - 1)];
  }
  std::vector<platform::Cell> cells_;
};

}  // namespace

std::vector<platform::Cell> TitlePicture() {
  Canvas c;
  // This frame covers every cell, so it is drawn first and everything else is laid on top.
  c.Box(1, 1, kPictureRows, kPictureColumns, kFrameColour, true);

  c.Box(3, 22, 7, 59, kTitleColour, true);
  c.Centred(5, "Q  U  I  L  L  O  N", kTitleColour);
  c.Centred(9, "The off-line companion for the Orvia online service", kQuoteColour);

  c.Text(11, 6, "\"A letter written at leisure costs nothing;", kQuoteColour);
  c.Text(12, 7, "a minute on the line costs a minute.", kQuoteColour);
  c.Text(13, 7, "Write slowly, call quickly.\"", kQuoteColour);
  c.Text(14, 20, "- a careful subscriber", kBackground);

  c.Box(17, 5, 22, 42, kMakerColour, false);
  c.Text(18, 8, "Quillon version 1.01", kMakerColour);
  c.Text(19, 8, "Written by the Quillon developers", kMakerColour);
  c.Text(20, 8, "Free software for Orvia members", kMakerColour);
  c.Text(21, 8, "F1 gives help on every screen", kMakerColour);

  // The frame lies one row above and below the two text lines and two columns to either side. The
  // animation colours only columns kWaitingLeft to kWaitingRight of those rows, so it never
  // touches the frame.
  c.Box(util::kWaitingTop - 1, util::kWaitingLeft - 2, util::kWaitingBottom + 1,
        util::kWaitingRight + 2, util::kWaitingColour, false);
  c.Text(util::kWaitingTop, util::kWaitingLeft, "Please wait while the", util::kWaitingColour);
  c.Text(util::kWaitingBottom, util::kWaitingLeft, "program is loading...", util::kWaitingColour);
  return c.Take();
}

}  // namespace quillon::launcher

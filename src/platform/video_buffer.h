// The text-mode video buffer: what the program writes into B800h (or B000h in mode 7).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quillon::platform {

// One screen cell: a code-page-437 character and its attribute byte
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Video adapters the program can find (the display types of the screen layer).
enum class Adapter { Mono, Cga, Ega, Vga };

inline constexpr int kMaxColumns = 80;
inline constexpr int kMaxRows = 50;

// The video memory of the text screen with the BIOS cursor and mode. Coordinates are 0-based
// (column, row) here, as the BIOS keeps them; the screen layer adds 1 for its callers.
class VideoBuffer {
 public:
  VideoBuffer();

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  // Sets the BIOS video mode (3 colour text, 7 monochrome text) and the row count
  // (25, or 43/50 with the 8x8 character set); clears the screen like the BIOS does.
  void SetMode(int mode, int rows);
  int Mode() const { return mode_; }

  Cell& At(int column, int row) { return cells_[row * kMaxColumns + column]; }
  const Cell& At(int column, int row) const { return cells_[row * kMaxColumns + column]; }

  int CursorColumn() const { return cursor_column_; }
  int CursorRow() const { return cursor_row_; }
  void SetCursor(int column, int row);

  // Cursor shape as BIOS start and end scan lines; a start line with bit 5 set (32) hides it.
  uint8_t CursorStart() const { return cursor_start_; }
  uint8_t CursorEnd() const { return cursor_end_; }
  void SetCursorShape(uint8_t start, uint8_t end);
  bool CursorVisible() const { return (cursor_start_ & 0x20) == 0; }

  // The text of a screen row (characters only), for tests and diagnostics.
  std::string RowText(int row) const;

 private:
  std::array<Cell, kMaxColumns * kMaxRows> cells_{};
  int columns_ = 80;
  int rows_ = 25;
  int mode_ = 3;
  int cursor_column_ = 0;
  int cursor_row_ = 0;
  uint8_t cursor_start_ = 6;
  uint8_t cursor_end_ = 7;
};

}  // namespace quillon::platform

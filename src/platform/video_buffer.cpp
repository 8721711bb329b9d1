/*
 * Holds the text-mode screen state. SetMode resets the cells, the cursor position and the cursor
 * shape for the mode, SetCursor ignores positions off the screen, and RowText reads back one row's
 * characters.
 */
#include "platform/video_buffer.h"

namespace quillon::platform {

VideoBuffer::VideoBuffer() {
  SetMode(3, 25);
}

void VideoBuffer::SetMode(int mode, int rows) {
  mode_ = mode;
  // Any other row count falls back to 25; for example, 30 gives 25.
  rows_ = (rows == 43 || rows == 50) ? rows : 25;
  cells_.fill(Cell{});
  cursor_column_ = 0;
  cursor_row_ = 0;
  if (mode == 7) {
    cursor_start_ = 11;
    cursor_end_ = 12;
  } else {
    cursor_start_ = 6;
    cursor_end_ = 7;
  }
}

void VideoBuffer::SetCursor(int column, int row) {
  if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return;
  cursor_column_ = column;
  cursor_row_ = row;
}

void VideoBuffer::SetCursorShape(uint8_t start, uint8_t end) {
  cursor_start_ = start;
  cursor_end_ = end;
}

std::string VideoBuffer::RowText(int row) const {
  std::string text;
  if (row < 0 || row >= rows_) return text;
  for (int column = 0; column < columns_; ++column) text += static_cast<char>(At(column, row).ch);
  return text;
}

}  // namespace quillon::platform

// What the editor needs of the window that shows its text: rows are 1-based window rows.
#pragma once

#include <string>

#include "editor/editor_text.h"

namespace quillon::editor {

class EditorView {
 public:
  virtual ~EditorView() = default;
  // Draws a row with the line's text, or blank when line is null.
  virtual void DrawRow(int row, const TextLine* line) = 0;
  // Rows from row downwards move down one; the last falls off and row is left to be drawn.
  virtual void InsertRow(int row) = 0;
  // Rows below row move up one; the last row is left to be drawn.
  virtual void DeleteRow(int row) = 0;
};

// A view that shows nothing, for editing a text off screen.
class NoView : public EditorView {
 public:
  void DrawRow(int, const TextLine*) override {}
  void InsertRow(int) override {}
  void DeleteRow(int) override {}
};

// The text of a line as a window row shows it: tabs expanded to the next multiple of 8
// columns, cut or padded with blanks to width characters.
std::string RenderLine(const std::string& text, int width);

}  // namespace quillon::editor

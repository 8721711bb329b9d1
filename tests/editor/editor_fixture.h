// Builds small texts for the editor tests and keeps a copy of the window as the editor drew it,
// so that every test can check that the incremental drawing matches the text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/text_editor.h"

namespace quillon::editor::testing {

// The window rows as drawn through the view.
class ShadowView : public EditorView {
 public:
  ShadowView(int rows, int width) : rows_(rows + 1, std::string(width, '?')), width_(width) {}
  void DrawRow(int row, const TextLine* line) override {
    rows_.at(row) = RenderLine(line ? line->text : "", width_);
    ++draws_;
  }
  void InsertRow(int row) override {
    rows_.insert(rows_.begin() + row, std::string(width_, '?'));
    rows_.pop_back();
  }
  void DeleteRow(int row) override {
    rows_.erase(rows_.begin() + row);
    rows_.push_back(std::string(width_, '?'));
  }
  const std::string& Row(int row) const { return rows_.at(row); }
  int Draws() const { return draws_; }

 private:
  std::vector<std::string> rows_;  // index 0 unused
  int width_;
  int draws_ = 0;
};

// Lines written as "|text" start a paragraph; others are continuation lines.
inline void SetLines(EditorText& text, const std::vector<std::string>& lines) {
  text.lines.clear();
  for (const std::string& line : lines) {
    const bool start = !line.empty() && line[0] == '|';
    text.lines.push_back(TextLine{start, start ? line.substr(1) : line});
  }
  text.Home();
}

inline std::vector<std::string> Lines(const EditorText& text) {
  std::vector<std::string> lines;
  for (const TextLine& line : text.lines) {
    lines.push_back((line.paragraphStart ? "|" : "") + line.text);
  }
  return lines;
}

inline int IndexOf(const EditorText& text, LineList::const_iterator line) {
  int index = 0;
  for (auto it = text.lines.begin(); it != line; ++it) ++index;
  return index;
}

// A text in a window of the given size, its editor and the drawn copy of the window.
class EditorFixture : public ::testing::Test {
 protected:
  void Open(const std::vector<std::string>& lines, int width, int rows) {
    InitialiseEditor();
    text_.top = 3;
    text_.left = 5;
    text_.bottom = 3 + rows - 1;
    text_.right = 5 + width;
    SetLines(text_, lines);
    view_ = std::make_unique<ShadowView>(rows, width);
    editor_ = std::make_unique<TextEditor>(text_, *view_);
    editor_->DrawWindow();
  }
  // Places the cursor on line index (0-based) at column, scrolling it into view.
  void Place(int index, int column) {
    while (IndexOf(text_, text_.currentLine) < index) editor_->CursorDown();
    while (IndexOf(text_, text_.currentLine) > index) editor_->CursorUp();
    text_.column = column;
    editor_->KeepCursorInView();
  }
  int CursorLine() const { return IndexOf(text_, text_.currentLine); }

  // The window as drawn equals the text rendered afresh from topLine, and the cursor row is
  // the distance of the cursor line from topLine.
  void ExpectWindowMatchesText() {
    LineList::const_iterator line = text_.topLine;
    for (int row = 1; row <= editor_->Rows(); ++row) {
      const std::string expected =
          RenderLine(line == text_.lines.end() ? "" : line->text, editor_->Width());
      EXPECT_EQ(view_->Row(row), expected) << "window row " << row;
      if (line != text_.lines.end()) ++line;
    }
    EXPECT_EQ(text_.row, CursorLine() - IndexOf(text_, text_.topLine) + 1);
  }

  EditorText text_;
  std::unique_ptr<ShadowView> view_;
  std::unique_ptr<TextEditor> editor_;
};

}  // namespace quillon::editor::testing

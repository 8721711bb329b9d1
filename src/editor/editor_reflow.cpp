// Drawing, line insertion and removal, scrolling and the re-flow of paragraphs.
#include <algorithm>

#include "editor/text_editor.h"

namespace quillon::editor {

std::string RenderLine(const std::string& text, int width) {
  std::string shown;
  for (char c : text) {
    if (static_cast<int>(shown.size()) >= width) break;
    if (c == '\t') {
      shown.append(8 - shown.size() % 8, ' ');
    } else {
      shown += c;
    }
  }
  shown.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return shown;
}

TextEditor::TextEditor(EditorText& text, EditorView& view)
    : text_(text), view_(view), width_(text.Width()), rows_(text.Rows()) {}

void TextEditor::DrawLine(LineRef line, int row) {
  if (row >= 1 && row <= rows_) view_.DrawRow(row, &*line);
}

void TextEditor::DrawWindow() {
  LineRef line = text_.topLine;
  for (int row = 1; row <= rows_; ++row) {
    if (line == text_.lines.end()) {
      view_.DrawRow(row, nullptr);
    } else {
      view_.DrawRow(row, &*line++);
    }
  }
}

void TextEditor::ScrollViewDown() {
  --text_.topLine;
  ++text_.row;
  view_.InsertRow(1);
  DrawLine(text_.topLine, 1);
}

void TextEditor::ScrollViewUp() {
  ++text_.topLine;
  --text_.row;
  view_.DeleteRow(1);
  LineRef last = text_.topLine;
  for (int row = 1; row < rows_ && last != text_.lines.end(); ++row) ++last;
  view_.DrawRow(rows_, last == text_.lines.end() ? nullptr : &*last);
}

void TextEditor::KeepCursorInView() {
  while (text_.row < 1 && text_.topLine != text_.lines.begin()) ScrollViewDown();
  while (text_.row > rows_ && !IsLast(text_.topLine)) ScrollViewUp();
}

// Inserts a line after the line at row; the lines below it move down one row.
LineRef TextEditor::InsertLineAfter(LineRef line, int row, TextLine newLine) {
  const LineRef inserted = text_.lines.insert(std::next(line), std::move(newLine));
  if (row >= 1) {
    if (text_.row > row) ++text_.row;
    if (row + 1 <= rows_) {
      view_.InsertRow(row + 1);
      DrawLine(inserted, row + 1);
    }
  } else if (text_.row <= row) {
    --text_.row;  // above the window the lines before the new one move up
  }
  return inserted;
}

// Removes the line at row (never the cursor's line, never the only line); the lines below it
// move up one row. Returns the line that took its place (end when it was the last).
LineRef TextEditor::RemoveLine(LineRef line, int row) {
  const LineRef after = std::next(line);
  if (line == text_.topLine && after == text_.lines.end()) {
    // The last line leaves the top of the window: the window shows its predecessor first.
    text_.topLine = std::prev(line);
    ++text_.row;
    text_.lines.erase(line);
    DrawWindow();
    return after;
  }
  if (line == text_.topLine) text_.topLine = after;
  text_.lines.erase(line);
  if (row < 1) {
    if (text_.row < row) ++text_.row;
    return after;
  }
  if (text_.row > row) --text_.row;
  if (row <= rows_) {
    view_.DeleteRow(row);
    LineRef last = after;
    for (int r = row; r < rows_ && last != text_.lines.end(); ++r) ++last;
    view_.DrawRow(rows_, last == text_.lines.end() ? nullptr : &*last);
  }
  return after;
}

namespace {

// The last position (1-based) at or before limit whose character is a break character; 0 when
// there is none.
int LastBreak(const std::string& s, int limit) {
  for (int p = std::min(limit, static_cast<int>(s.size())); p >= 1; --p) {
    if (IsBreakChar(s[p - 1])) return p;
  }
  return 0;
}

}  // namespace

void TextEditor::Reflow(LineRef line, int row) {
  if (Length(line) > width_) {
    WrapForward("", line, row);
    return;
  }
  DrawLine(line, row);
  // The edited line is always followed by one more step: its successor may fit in now.
  bool first = true;
  while (line != text_.lines.end()) {
    const StepResult step = PullUpStep(line, row);
    if (!step.changed && !first) break;
    first = false;
    line = step.next;
    row = step.nextRow;
  }
}

// Puts t in front of the line's text and wraps what no longer fits into the following
// continuation lines, or into a new continuation line at the paragraph's end.
void TextEditor::WrapForward(std::string t, LineRef line, int row) {
  bool carried = false;  // the cursor came along with t and is already counted within it
  for (;;) {
    if (!carried && text_.currentLine == line) text_.column += static_cast<int>(t.size());
    std::string s = t + line->text;
    if (static_cast<int>(s.size()) <= width_) {
      line->text = std::move(s);
      DrawLine(line, row);
      return;
    }
    int b = LastBreak(s, width_);
    if (b == 0) b = width_;
    line->text = s.substr(0, b);
    DrawLine(line, row);
    std::string rest = s.substr(b);
    const bool cursorMoves = text_.currentLine == line && text_.column > b;
    LineRef next = std::next(line);
    if (next == text_.lines.end() || next->paragraphStart) {
      next = InsertLineAfter(line, row, TextLine{false, std::move(rest)});
      if (cursorMoves) MoveCursorTo(next, text_.row + 1, text_.column - b);
      return;
    }
    if (cursorMoves) MoveCursorTo(next, text_.row + 1, text_.column - b);
    carried = cursorMoves;
    t = std::move(rest);
    line = next;
    ++row;
  }
}

// Moves what fits of a continuation line up into its predecessor.
TextEditor::StepResult TextEditor::PullUpStep(LineRef line, int row) {
  if (line == text_.lines.begin() || line->paragraphStart) {
    return {false, std::next(line), row + 1};
  }
  const LineRef previous = std::prev(line);
  const int previousLength = Length(previous);
  const int room = width_ - previousLength;
  bool changed = false;
  LineRef inPlace = line;  // the line now at row
  if (Length(line) <= room) {
    previous->text += line->text;
    if (text_.currentLine == line) {
      MoveCursorTo(previous, text_.row - 1, text_.column + previousLength);
    }
    DrawLine(previous, row - 1);
    inPlace = RemoveLine(line, row);
    changed = true;
  } else if (const int b = LastBreak(line->text, room); b > 0) {
    previous->text.append(line->text, 0, b);
    line->text.erase(0, b);
    if (text_.currentLine == line) {
      if (text_.column > b) {
        text_.column -= b;
      } else {
        MoveCursorTo(previous, text_.row - 1, text_.column + previousLength);
      }
    }
    DrawLine(previous, row - 1);
    changed = true;
  }
  if (inPlace != text_.lines.end() && !inPlace->paragraphStart) {
    bool stripped = false;
    while (!inPlace->text.empty() && inPlace->text[0] == ' ') {
      inPlace->text.erase(0, 1);
      if (text_.currentLine == inPlace && text_.column > 1) --text_.column;
      stripped = true;
    }
    if (stripped || (changed && inPlace == line)) DrawLine(inPlace, row);
    changed = changed || stripped;
  }
  if (inPlace == line) return {changed, std::next(line), row + 1};
  return {changed, inPlace, row};
}

void TextEditor::MoveCursorTo(LineRef line, int row, int column) {
  text_.currentLine = line;
  text_.row = row;
  text_.column = std::max(1, column);
}

}  // namespace quillon::editor

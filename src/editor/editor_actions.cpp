// The editing keys: typing, breaking and deleting, and cursor movement.
#include <algorithm>

#include "editor/editor_state.h"
#include "editor/text_editor.h"

namespace quillon::editor {

namespace {

// Only blanks and tabs separate words for the two word-deletion keys.
bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

// Fills the gap between the end of the line and the cursor with blanks.
void TextEditor::PadCurrentLine() {
  // Columns are 1-based and the cursor may stand past the line's end; with "ab" and column 5 the
  // line becomes "ab" plus two blanks, so inserting at column - 1 stays in range.
  std::string& s = text_.currentLine->text;
  if (static_cast<int>(s.size()) < text_.column - 1) s.resize(text_.column - 1, ' ');
}

void TextEditor::TypeChar(char c) {
  PadCurrentLine();
  std::string& s = text_.currentLine->text;
  const size_t at = static_cast<size_t>(text_.column - 1);
  // Overtype replaces only an existing character; at or past the end it always inserts.
  if (editorState.InsertMode || at >= s.size()) {
    s.insert(at, 1, c);
  } else {
    s[at] = c;
  }
  ++text_.column;
  Reflow(text_.currentLine, text_.row);
}

void TextEditor::TypeTab() {
  // Tab stops fall every 8 columns: from column 1 it types 8 blanks, from column 6 three, leaving
  // the cursor at column 9.
  const int blanks = 8 - (text_.column - 1) % 8;
  for (int i = 0; i < blanks; ++i) TypeChar(' ');
}

void TextEditor::InsertString(std::string s) {
  while (!s.empty()) {
    PadCurrentLine();
    // Room left on the line plus one, at least 1, so each round overfills the line by no more than
    // one character before Reflow wraps it; with width 70 and length 65, 6 characters go in.
    const int fits = std::max(1, width_ - Length(text_.currentLine) + 1);
    const size_t count = std::min(s.size(), static_cast<size_t>(fits));
    text_.currentLine->text.insert(static_cast<size_t>(text_.column - 1), s, 0, count);
    s.erase(0, count);
    text_.column += static_cast<int>(count);
    Reflow(text_.currentLine, text_.row);
    // Each chunk may push the cursor below the window, so the view follows it before the next
    // chunk.
    KeepCursorInView();
  }
}

void TextEditor::BreakLine() {
  const LineRef line = text_.currentLine;
  // A cursor past the end cuts at the end, leaving an empty tail.
  const size_t cut = std::min(line->text.size(), static_cast<size_t>(text_.column - 1));
  std::string tail = line->text.substr(cut);
  line->text.resize(cut);
  DrawLine(line, text_.row);
  std::string indent;
  if (editorState.HardLineBreaks) {
    // The new line repeats the old line's leading blanks and tabs; a line of nothing but blanks is
    // taken whole as the indent.
    indent = line->text.substr(0, line->text.find_first_not_of(" \t"));
  }
  // The split-off part always starts a paragraph of its own.
  const LineRef fresh = InsertLineAfter(line, text_.row, TextLine{true, indent + tail});
  MoveCursorTo(fresh, text_.row + 1, static_cast<int>(indent.size()) + 1);
  Reflow(fresh, text_.row);
}

void TextEditor::InsertParagraphAbove() {
  // Breaking at column 1 moves the whole line down and leaves an empty line above, which CursorUp
  // then makes current.
  text_.column = 1;
  BreakLine();
  CursorUp();
}

void TextEditor::Backspace() {
  const LineRef line = text_.currentLine;
  if (text_.column > 1) {
    --text_.column;
    // A cursor past the end only moves left; nothing is erased.
    if (text_.column <= Length(line)) line->text.erase(text_.column - 1, 1);
    Reflow(line, text_.row);
  } else if (line == text_.lines.begin()) {
    return;
  } else if (line->paragraphStart) {
    line->paragraphStart = false;
    Reflow(line, text_.row);
  } else {
    const LineRef previous = std::prev(line);
    // On a continuation line the previous line's last character goes and the cursor moves behind
    // its new end, on the row above.
    if (!previous->text.empty()) previous->text.pop_back();
    MoveCursorTo(previous, text_.row - 1, Length(previous) + 1);
    DrawLine(previous, text_.row);
    Reflow(line, text_.row + 1);
  }
}

void TextEditor::EraseInLine(int from, int count) {
  // A zero or negative count changes nothing and draws nothing.
  if (count <= 0) return;
  text_.currentLine->text.erase(static_cast<size_t>(from - 1), static_cast<size_t>(count));
  Reflow(text_.currentLine, text_.row);
}

void TextEditor::DeleteChar() {
  if (text_.column <= Length(text_.currentLine)) EraseInLine(text_.column, 1);
}

void TextEditor::DeleteWordRight() {
  const std::string& s = text_.currentLine->text;
  const int length = Length(text_.currentLine);
  // Skips the blanks, then the word: with "ab  cd ef" at column 3, p stops at 7 and columns 3 to 6
  // go, leaving "ab ef".
  int p = text_.column;
  while (p <= length && IsBlankOrTab(s[p - 1])) ++p;
  while (p <= length && !IsBlankOrTab(s[p - 1])) ++p;
  EraseInLine(text_.column, p - text_.column);
}

void TextEditor::DeleteWordLeft() {
  const std::string& s = text_.currentLine->text;
  const int length = Length(text_.currentLine);
  // Positions past the end count as blank.
  const auto blankAt = [&](int p) { return p > length || IsBlankOrTab(s[p - 1]); };
  // First walks to the end of the word under the cursor, then back over the blanks and the word
  // before it: with "ab cd" and the cursor on c, " cd" goes, leaving "ab" with the cursor at
  // column 3.
  int e = text_.column;
  while (e <= length && !IsBlankOrTab(s[e - 1])) ++e;
  int start = e;
  while (start > 1 && blankAt(start)) --start;
  while (start > 1 && !blankAt(start)) --start;
  // The end is capped at one past the line's length, so the erasure stays inside the line.
  const int count = std::min(e, length + 1) - start;
  text_.column = start;
  if (count > 0) {
    EraseInLine(start, count);
  } else {
    // Nothing was erased, but the cursor may have moved, so the line is still reflowed.
    Reflow(text_.currentLine, text_.row);
  }
}

void TextEditor::DeleteLine() {
  const LineRef line = text_.currentLine;
  // The last line is emptied rather than removed, so the text never runs out of lines.
  if (IsLast(line)) {
    line->text.clear();
    text_.column = 1;
    DrawLine(line, text_.row);
    return;
  }
  const LineRef next = std::next(line);
  // The rest of a paragraph whose first line goes stays a paragraph of its own.
  if (line->paragraphStart) next->paragraphStart = true;
  // The cursor moves to the next line first, since RemoveLine must never remove the cursor's line.
  text_.currentLine = next;
  text_.column = 1;
  RemoveLine(line, text_.row);
}

void TextEditor::DeleteToLineEnd() {
  if (text_.column <= Length(text_.currentLine)) {
    text_.currentLine->text.resize(static_cast<size_t>(text_.column - 1));
  }
  Reflow(text_.currentLine, text_.row);
}

void TextEditor::CursorUp() {
  // Moving up or down keeps the column, which may then lie past the new line's end.
  if (text_.currentLine == text_.lines.begin()) return;
  --text_.currentLine;
  --text_.row;
}

void TextEditor::CursorDown() {
  if (IsLast(text_.currentLine)) return;
  ++text_.currentLine;
  ++text_.row;
}

void TextEditor::CursorLeft() {
  if (text_.column > 1) {
    --text_.column;
  } else if (text_.currentLine != text_.lines.begin()) {
    CursorUp();
    // Lands on the previous line's last character, or column 1 when that line is empty.
    text_.column = std::max(1, Length(text_.currentLine));
  }
}

void TextEditor::CursorRight() {
  // The cursor may stand one past the last character before it moves on to the next line.
  if (text_.column <= Length(text_.currentLine)) {
    ++text_.column;
  } else if (!IsLast(text_.currentLine)) {
    CursorDown();
    text_.column = 1;
  }
}

void TextEditor::LineStart() {
  text_.column = 1;
}

void TextEditor::LineEnd() {
  text_.column = Length(text_.currentLine) + 1;
}

void TextEditor::WordLeft() {
  // At a line's start the search begins at the end of the previous line.
  if (text_.column == 1 && text_.currentLine != text_.lines.begin()) {
    CursorUp();
    LineEnd();
  }
  const std::string& s = text_.currentLine->text;
  const int length = Length(text_.currentLine);
  const auto wordBefore = [&](int column) {
    // Looks at the character left of the column; a column more than one past the end counts as no
    // word, so the first loop walks back over it.
    return column - 1 <= length && IsWordChar(s[column - 2]);
  };
  while (text_.column > 1 && !wordBefore(text_.column)) --text_.column;
  while (text_.column > 1 && wordBefore(text_.column)) --text_.column;
}

void TextEditor::WordRight() {
  const std::string& s = text_.currentLine->text;
  const int length = Length(text_.currentLine);
  // Both loops look at s[column], the character one right of the cursor, and the final step moves
  // onto it.
  int& column = text_.column;
  while (column + 1 <= length && IsWordChar(s[column])) ++column;
  while (column + 1 <= length && !IsWordChar(s[column])) ++column;
  ++column;
  // Running past the end goes to column 1 of the next line; on the last line the cursor stays at
  // most one past the end.
  if (column > length) {
    if (!IsLast(text_.currentLine)) {
      CursorDown();
      column = 1;
    } else {
      column = std::min(column, length + 1);
    }
  }
}

void TextEditor::PageUp() {
  // The window and the cursor move up together, so the cursor keeps its screen row until the
  // window reaches the first line; then only the cursor moves.
  for (int i = 1; i < rows_; ++i) {
    if (text_.topLine != text_.lines.begin()) {
      --text_.topLine;
      ++text_.row;
    }
    CursorUp();
  }
  DrawWindow();
}

void TextEditor::PageDown() {
  for (int i = 1; i < rows_; ++i) {
    // The top of the window never passes the last line.
    if (!IsLast(text_.topLine)) {
      ++text_.topLine;
      --text_.row;
    }
    CursorDown();
  }
  DrawWindow();
}

void TextEditor::StartOfText() {
  text_.column = 1;
  while (text_.row >= 1 && text_.currentLine != text_.lines.begin()) CursorUp();
  // When the first line was reached without leaving the window, no redraw is needed; otherwise the
  // window is reset through text_.Home and redrawn.
  if (text_.row < 1 || text_.currentLine != text_.lines.begin()) {
    text_.Home();
    DrawWindow();
  }
}

void TextEditor::EndOfText() {
  while (text_.row <= rows_ && !IsLast(text_.currentLine)) CursorDown();
  // When the last line lies beyond the window, the window is rebuilt with the last line on the
  // bottom row, or from the first line when the text is shorter than the window.
  if (text_.row > rows_ || !IsLast(text_.currentLine)) {
    text_.currentLine = std::prev(text_.lines.end());
    text_.topLine = text_.currentLine;
    text_.row = 1;
    while (text_.row < rows_ && text_.topLine != text_.lines.begin()) {
      --text_.topLine;
      ++text_.row;
    }
    DrawWindow();
  }
  LineEnd();
}

void TextEditor::ScrollDownAndUp() {
  // The text scrolls down a row while the cursor moves up one, so the cursor keeps its screen row
  // unless the window is already at the top.
  if (text_.topLine != text_.lines.begin()) ScrollViewDown();
  CursorUp();
}

void TextEditor::ScrollUpAndDown() {
  // Scrolls only while the cursor is not on the last line.
  if (!IsLast(text_.currentLine)) ScrollViewUp();
  CursorDown();
}

}  // namespace quillon::editor

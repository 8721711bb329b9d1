/*
 * Builds and reshapes EditorText line lists. The constructors and Clear keep the list non-empty
 * and reset the cursor through Home, and moves go through Swap. SplitText and JoinText cut a text
 * at its split-marker line and rejoin it by splicing lines, not copying them. BeginTextLines and
 * NextTextLine keep their position in the shared editorState, so only one walk runs at a time.
 */
#include "editor/editor_text.h"

#include <utility>

#include "editor/editor_state.h"

namespace quillon::editor {

EditorText::EditorText() {
  lines.push_back(TextLine{true, ""});
  Home();
}

// Starts from a one-empty-line text, so other holds that text after the swap.
EditorText::EditorText(EditorText&& other) noexcept : EditorText() {
  Swap(other);
}

// Swaps, so other ends up with this text's former lines and window.
EditorText& EditorText::operator=(EditorText&& other) noexcept {
  Swap(other);
  return *this;
}

// Swapping lists keeps their iterators valid, so the line references travel with the lines.
void EditorText::Swap(EditorText& other) noexcept {
  std::swap(top, other.top);
  std::swap(left, other.left);
  std::swap(bottom, other.bottom);
  std::swap(right, other.right);
  std::swap(colour, other.colour);
  lines.swap(other.lines);
  std::swap(topLine, other.topLine);
  std::swap(column, other.column);
  std::swap(currentLine, other.currentLine);
  std::swap(row, other.row);
}

void EditorText::Clear() {
  lines.clear();
  lines.push_back(TextLine{true, ""});
  Home();
}

void EditorText::Home() {
  topLine = currentLine = lines.begin();
  column = row = 1;
}

bool IsBreakChar(char c) {
  return c == '\t' || c == ' ' || c == '-';
}

bool IsWordChar(char c) {
  return c == '\'' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void AppendTextLine(EditorText& text, const std::string& line) {
  // A 100-character line keeps only its first 81 characters.
  text.lines.push_back(TextLine{true, line.substr(0, kMaxLineLength)});
}

namespace {

bool IsSplitMarker(const TextLine& line) {
  return line.text.size() == 1 && line.text[0] == kSplitMarker;
}

void CopyWindow(const EditorText& from, EditorText& to) {
  to.top = from.top;
  to.left = from.left;
  to.bottom = from.bottom;
  to.right = from.right;
  to.colour = from.colour;
}

}  // namespace

void SplitText(EditorText& text, EditorText& head) {
  head.Clear();
  CopyWindow(text, head);
  LineRef marker = text.lines.begin();
  while (marker != text.lines.end() && !IsSplitMarker(*marker)) ++marker;
  // With no marker, text is untouched and head is one empty line with text's window.
  if (marker == text.lines.end()) return;

  // A marker on the first line leaves head as the single empty line Clear made.
  if (marker != text.lines.begin()) {
    head.lines.clear();
    head.lines.splice(head.lines.end(), text.lines, text.lines.begin(), marker);
    head.Home();
  }
  text.lines.erase(marker);
  // The list must never be empty, so a line is put back when the marker was the only one.
  if (text.lines.empty()) text.lines.push_back(TextLine{});
  // The first line of a text always starts a paragraph.
  text.lines.front().paragraphStart = true;
  text.Home();
}

void JoinText(EditorText& text, EditorText& head) {
  const LineRef former = text.lines.begin();  // stays valid through the splice
  text.lines.splice(former, head.lines);
  // Inserting before the old first line puts the marker after head's spliced lines.
  text.lines.insert(former, TextLine{true, std::string(1, kSplitMarker)});
  CopyWindow(head, text);
  text.Home();
  // The splice emptied head's list, so Clear puts its one line back.
  head.Clear();
}

void BeginTextLines(const EditorText& text) {
  editorState.walkLine = text.lines.begin();
  editorState.walkEnd = text.lines.end();
}

bool NextTextLine(std::string& line) {
  // Keeps returning false until BeginTextLines starts a new walk.
  if (editorState.walkLine == editorState.walkEnd) return false;
  line = editorState.walkLine->text;
  ++editorState.walkLine;
  return true;
}

}  // namespace quillon::editor

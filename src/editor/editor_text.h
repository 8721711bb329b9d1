// The editor's text: a list of lines grouped into paragraphs, with the window it is shown in
// and the cursor. Callers keep an EditorText between edits; it is moved, never copied.
#pragma once

#include <cstddef>
#include <list>
#include <string>

namespace quillon::editor {

// Longest line the text file form carries.
inline constexpr size_t kMaxLineLength = 81;

// The character of a paragraph marker line and of the split marker line of a new topic.
inline constexpr char kParagraphMarker = 20;
inline constexpr char kSplitMarker = 4;

struct TextLine {
  bool paragraphStart = false;
  std::string text;
};

using LineList = std::list<TextLine>;
using LineRef = LineList::iterator;

struct EditorText {
  // One empty line that starts a paragraph, cursor at its start.
  EditorText();
  EditorText(EditorText&& other) noexcept;
  EditorText& operator=(EditorText&& other) noexcept;
  EditorText(const EditorText&) = delete;
  EditorText& operator=(const EditorText&) = delete;
  void Swap(EditorText& other) noexcept;

  // Makes the text one empty paragraph line again; the window fields stay.
  void Clear();
  // Cursor to column 1 of the first line, which is also shown in the window's first row.
  void Home();
  LineRef FirstLine() { return lines.begin(); }
  // The window's size: lines are filled up to Width() characters; the window's last column
  // stays free for the cursor after a full line.
  int Width() const { return right - left > 1 ? right - left : 1; }
  int Rows() const { return bottom - top + 1 > 1 ? bottom - top + 1 : 1; }

  // The window in screen rows and columns (1-based) and the colour it is drawn in.
  int top = 1, left = 1, bottom = 25, right = 80;
  int colour = 0x07;
  LineList lines;   // never empty
  LineRef topLine;  // the line shown in the window's first row
  int column = 1;   // may lie beyond the end of the line
  LineRef currentLine;
  int row = 1;  // the cursor's row within the window; relative to topLine
};

// Where a line may be broken, and what counts as part of a word.
bool IsBreakChar(char c);
bool IsWordChar(char c);

// Adds a paragraph-start line at the end of the text.
void AppendTextLine(EditorText& text, const std::string& line);

// Cuts text at its split-marker line: head gets the lines before it, text keeps those after.
void SplitText(EditorText& text, EditorText& head);
// The reverse of SplitText: text becomes head's lines, a split marker, then its own lines.
void JoinText(EditorText& text, EditorText& head);

// Walks the lines of a text from the first; NextTextLine returns false after the last line.
void BeginTextLines(const EditorText& text);
bool NextTextLine(std::string& line);

}  // namespace quillon::editor

/*
 * Runs single TextEditor commands on small texts through EditorFixture. Each case opens a text in
 * a window 20 columns wide and 3 rows high, places the cursor and calls one editor method. It then
 * checks the lines, the cursor's line and column, and that the incrementally drawn window still
 * matches the text. Further tests cover overwrite mode, Enter keeping the indentation under hard
 * line breaks, and paging and scrolling over a text longer than the window.
 */
#include <functional>

#include "editor/editor_fixture.h"

namespace quillon::editor::testing {
namespace {

// Lines use the fixture's "|" notation and columns count from 1. Pointers to TextEditor members
// convert to the std::function because they can be called with a TextEditor&.
struct KeyCase {
  const char* name;
  std::vector<std::string> lines;
  int line, column;  // cursor before (line 0-based)
  std::function<void(TextEditor&)> action;
  std::vector<std::string> expected;
  int expectedLine, expectedColumn;
};

using Keys = EditorFixture;

TEST_F(Keys, EachKeyOnASmallText) {
  using E = TextEditor;
  const std::vector<std::string> two = {"|foo bar ", "|baz"};
  // "foo bar " has eight characters, so End puts the cursor at column 9, and columns past the end
  // (10, 12) are allowed. Tab fills with blanks to the next multiple of eight plus one: from
  // column 1 or 5 it reaches column 9. The apostrophe case shows that "don't" counts as one word.
  // With three rows, page down moves the cursor rows - 1 = 2 lines.
  const KeyCase cases[] = {
      {"left at column 1", two, 1, 1, &E::CursorLeft, two, 0, 8},
      {"left", two, 0, 3, &E::CursorLeft, two, 0, 2},
      {"right past the end", two, 0, 10, &E::CursorRight, two, 1, 1},
      {"right at the end of the last line", two, 1, 4, &E::CursorRight, two, 1, 4},
      {"down keeps the column", two, 0, 7, &E::CursorDown, two, 1, 7},
      {"end", two, 0, 2, &E::LineEnd, two, 0, 9},
      {"home", two, 0, 5, &E::LineStart, two, 0, 1},
      {"word left", two, 0, 7, &E::WordLeft, two, 0, 5},
      {"word left at column 1", two, 1, 1, &E::WordLeft, two, 0, 5},
      {"word right", two, 0, 1, &E::WordRight, two, 0, 5},
      {"word right from the last word", two, 0, 6, &E::WordRight, two, 1, 1},
      {"word right on an apostrophe word", {"|don't go"}, 0, 1, &E::WordRight, {"|don't go"}, 0, 7},
      {"del within", two, 0, 1, &E::DeleteChar, {"|oo bar ", "|baz"}, 0, 1},
      {"del at the end joins nothing", two, 0, 10, &E::DeleteChar, two, 0, 10},
      {"backspace", two, 0, 4, &E::Backspace, {"|fo bar ", "|baz"}, 0, 3},
      {"backspace beyond the end", two, 1, 7, &E::Backspace, two, 1, 6},
      {"ctrl-t", two, 0, 4, &E::DeleteWordRight, {"|foo ", "|baz"}, 0, 4},
      {"ctrl-t at the end", two, 0, 12, &E::DeleteWordRight, two, 0, 12},
      {"ctrl-backspace inside a word", two, 0, 6, &E::DeleteWordLeft, {"|foo ", "|baz"}, 0, 4},
      {"ctrl-backspace on the first word", two, 0, 2, &E::DeleteWordLeft, {"| bar ", "|baz"}, 0, 1},
      {"ctrl-y on the first of several",
       {"|one", "two", "|three"},
       0,
       3,
       &E::DeleteLine,
       {"|two", "|three"},
       0,
       1},
      {"ctrl-y on the only line", {"|only"}, 0, 3, &E::DeleteLine, {"|"}, 0, 1},
      {"ctrl-q y", two, 0, 4, &E::DeleteToLineEnd, {"|foo", "|baz"}, 0, 4},
      {"enter", two, 0, 5, &E::BreakLine, {"|foo ", "|bar ", "|baz"}, 1, 1},
      {"enter beyond the end", two, 1, 9, &E::BreakLine, {"|foo bar ", "|baz", "|"}, 2, 1},
      {"ctrl-n", two, 1, 3, &E::InsertParagraphAbove, {"|foo bar ", "|", "|baz"}, 1, 1},
      {"tab in column 1", {"|x"}, 0, 1, &E::TypeTab, {"|        x"}, 0, 9},
      {"tab in column 5", {"|abcd"}, 0, 5, &E::TypeTab, {"|abcd    "}, 0, 9},
      {"typing beyond the end fills the gap",
       {"|ab"},
       0,
       5,
       [](E& e) { e.TypeChar('x'); },
       {"|ab  x"},
       0,
       6},
      {"page down",
       {"|1", "|2", "|3", "|4", "|5", "|6"},
       0,
       1,
       &E::PageDown,
       {"|1", "|2", "|3", "|4", "|5", "|6"},
       2,
       1},
      {"end of text", two, 0, 1, &E::EndOfText, two, 1, 4},
      {"start of text", two, 1, 3, &E::StartOfText, two, 0, 1},
  };
  // Open calls InitialiseEditor and rebuilds the text and view, so no case sees another case's
  // state or mode.
  for (const KeyCase& c : cases) {
    Open(c.lines, 20, 3);
    Place(c.line, c.column);
    c.action(*editor_);
    // Called after each action, as for a key, so the cursor row is brought into the window before
    // ExpectWindowMatchesText compares it with topLine.
    editor_->KeepCursorInView();
    EXPECT_EQ(Lines(text_), c.expected) << c.name;
    EXPECT_EQ(CursorLine(), c.expectedLine) << c.name;
    EXPECT_EQ(text_.column, c.expectedColumn) << c.name;
    ExpectWindowMatchesText();
  }
}

TEST_F(Keys, OverwriteReplacesTheCharacterUnderTheCursorAndAppendsAtTheEnd) {
  Open({"|abc"}, 20, 3);
  // Set after Open, because Open's InitialiseEditor would reset it.
  editorState.InsertMode = false;
  Place(0, 2);
  editor_->TypeChar('X');
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|aXc"}));
  // Column 4 is just past "aXc", so in overwrite mode the typed character is appended rather than
  // replacing anything.
  Place(0, 4);
  editor_->TypeChar('d');
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|aXcd"}));
  EXPECT_EQ(text_.column, 5);
}

TEST_F(Keys, HardLineBreaksKeepTheIndentationOnEnter) {
  Open({"|  \tif x"}, 20, 3);
  // Like InsertMode above, this is set after Open so InitialiseEditor does not reset it.
  editorState.HardLineBreaks = true;
  Place(0, 6);
  // Columns count characters: two blanks, the tab at column 3, "if" at 4 and 5, and the blank at
  // 6. The break keeps "  \tif", gives " x" the same three-character indentation, and leaves the
  // cursor at column 4, just after it.
  editor_->BreakLine();
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|  \tif", "|  \t x"}));
  EXPECT_EQ(text_.column, 4);
  ExpectWindowMatchesText();
}

TEST_F(Keys, PagingAndScrollingKeepTheCursorInTheWindow) {
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back("|line " + std::to_string(i));
  Open(lines, 20, 5);
  // With five rows both the cursor and topLine move four lines, so the cursor stays on window row
  // 1.
  editor_->PageDown();  // rows - 1 lines
  EXPECT_EQ(CursorLine(), 4);
  EXPECT_EQ(IndexOf(text_, text_.topLine), 4);
  ExpectWindowMatchesText();
  editor_->ScrollUpAndDown();  // Ctrl-Z
  EXPECT_EQ(IndexOf(text_, text_.topLine), 5);
  EXPECT_EQ(CursorLine(), 5);
  editor_->ScrollDownAndUp();  // Ctrl-W
  EXPECT_EQ(IndexOf(text_, text_.topLine), 4);
  EXPECT_EQ(CursorLine(), 4);
  ExpectWindowMatchesText();
  editor_->EndOfText();
  EXPECT_EQ(CursorLine(), 19);
  EXPECT_EQ(IndexOf(text_, text_.topLine), 15);
  EXPECT_EQ(text_.row, 5);
  ExpectWindowMatchesText();
  // Cursor and topLine both move back four lines: 19 to 15 and 15 to 11.
  editor_->PageUp();
  EXPECT_EQ(CursorLine(), 15);
  EXPECT_EQ(IndexOf(text_, text_.topLine), 11);
  editor_->StartOfText();
  EXPECT_EQ(CursorLine(), 0);
  EXPECT_EQ(text_.row, 1);
  ExpectWindowMatchesText();
  for (int i = 0; i < 7; ++i) editor_->CursorDown();
  editor_->KeepCursorInView();
  EXPECT_EQ(text_.row, 5);
  EXPECT_EQ(IndexOf(text_, text_.topLine), 3);
  ExpectWindowMatchesText();
}

}  // namespace
}  // namespace quillon::editor::testing

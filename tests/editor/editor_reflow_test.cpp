/*
 * Tests word wrap in TextEditor on windows 10 or 12 columns wide. Typing past the width moves the
 * line's last word onto a continuation line, and an insert can cascade down through the rest of
 * the paragraph. Deleting pulls words up from the following continuation lines but never across a
 * paragraph start. An edit redraws only the rows it changed. A last test applies thousands of
 * seeded random keys and checks the fixture's window invariant after each one.
 */
#include <random>

#include "editor/editor_fixture.h"

namespace quillon::editor::testing {
namespace {

using Reflow = EditorFixture;

TEST_F(Reflow, TypingPastTheEdgeMovesTheLastWordToANewContinuationLine) {
  Open({"|aaaa bbbb", "|next"}, 10, 5);
  // "aaaa bbbb" has nine characters; the first typed character makes ten, which still fits, and
  // the second makes eleven and wraps.
  Place(0, 10);
  editor_->TypeChar('c');
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|aaaa bbbbc", "|next"}));
  editor_->TypeChar('d');
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|aaaa ", "bbbbcd", "|next"}));
  EXPECT_EQ(CursorLine(), 1);
  // The cursor follows the moved word: after the six characters of "bbbbcd" it stands at column 7.
  EXPECT_EQ(text_.column, 7);
  ExpectWindowMatchesText();
}

TEST_F(Reflow, ALineBreaksAfterBlankTabOrHyphenElseAtTheWidth) {
  struct Case {
    std::string line;
    std::vector<std::string> expected;
  };
  // Each line is exactly ten characters, and the x typed at column 11 makes eleven. The break
  // comes after the last blank, tab or hyphen, which stays at the end of the first line. With none
  // of these ("aaa.bbbbbb") only the x moves down.
  const Case cases[] = {
      {"aaa bbbbbb", {"|aaa ", "bbbbbbx"}},
      {"aaa\tbbbbbb", {"|aaa\t", "bbbbbbx"}},
      {"aaa-bbbbbb", {"|aaa-", "bbbbbbx"}},
      {"aaa.bbbbbb", {"|aaa.bbbbbb", "x"}},  // a word longer than the width
  };
  for (const Case& c : cases) {
    Open({"|" + c.line}, 10, 5);
    Place(0, 11);
    editor_->TypeChar('x');
    EXPECT_EQ(Lines(text_), c.expected) << c.line;
    EXPECT_EQ(CursorLine(), 1) << c.line;
    ExpectWindowMatchesText();
  }
}

TEST_F(Reflow, InsertingCascadesThroughTheParagraphOnly) {
  Open({"|aaaa bbbb ", "cccc dddd ", "eeee", "|ffff gggg"}, 10, 5);
  Place(0, 1);
  // The paragraph is filled again from the insert on: "bbbb " and "cccc " now share a line (ten
  // characters), the following lines shift up to match, and the next paragraph is left alone.
  editor_->TypeChar('X');
  EXPECT_EQ(Lines(text_),
            (std::vector<std::string>{"|Xaaaa ", "bbbb cccc ", "dddd eeee", "|ffff gggg"}));
  EXPECT_EQ(CursorLine(), 0);
  EXPECT_EQ(text_.column, 2);
  ExpectWindowMatchesText();
}

TEST_F(Reflow, DeletingPullsWordsUpButNeverAParagraphStart) {
  Open({"|ab cdefg ", "hi jk ", "lm", "|op"}, 10, 5);
  Place(0, 3);
  // At column 3 "cdefg " is removed, leaving "ab " (3). "hi jk " (6) is pulled up to make 9
  // characters, but "lm" would make 11 and stays.
  editor_->DeleteWordRight();
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|ab hi jk ", "lm", "|op"}));
  EXPECT_EQ(text_.column, 3);
  ExpectWindowMatchesText();
  // Without the blank "abhi jk " has eight characters, so "lm" brings it to exactly ten.
  editor_->DeleteChar();  // the blank after "ab": "lm" fits now, "op" stays
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|abhi jk lm", "|op"}));
  ExpectWindowMatchesText();
}

TEST_F(Reflow, PulledUpContinuationLinesLoseTheirLeadingBlanks) {
  Open({"|aaaaaa xy", "cc  dd", "|z"}, 10, 5);
  Place(0, 8);
  // Column 8 is the "x". After "aaaaaa " (7), "cc " (3) fills the line to ten, and " dd" becomes
  // the next line without its leading blank.
  editor_->DeleteWordRight();  // "xy" goes: "cc " moves up, " dd" loses its blank
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|aaaaaa cc ", "dd", "|z"}));
  ExpectWindowMatchesText();
}

TEST_F(Reflow, BackspaceAtColumnOneJoinsParagraphsAndLines) {
  Open({"|aaa ", "|bbb"}, 10, 5);
  Place(1, 1);
  // At column 1 of a paragraph start the line is joined to the previous one, and the cursor lands
  // at column 5, just after "aaa ".
  editor_->Backspace();
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|aaa bbb"}));
  EXPECT_EQ(CursorLine(), 0);
  EXPECT_EQ(text_.column, 5);
  ExpectWindowMatchesText();

  Open({"|aaaa bbbb ", "cc"}, 10, 5);
  Place(1, 1);
  // "cc" stays on its own line because "aaaa bbbb" (9) plus "cc" would be eleven characters.
  // Column 10 is just past the shortened line.
  editor_->Backspace();  // deletes the blank at the end of the line before
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|aaaa bbbb", "cc"}));
  EXPECT_EQ(CursorLine(), 0);
  EXPECT_EQ(text_.column, 10);
  ExpectWindowMatchesText();

  Open({"|aaa"}, 10, 5);
  editor_->Backspace();  // the first line: nothing
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|aaa"}));
}

TEST_F(Reflow, AnEditRedrawsOnlyTheRowsThatChanged) {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back(i % 3 == 0 ? "|one two " : "three ");
  Open(lines, 12, 8);
  Place(150, 2);
  const int before = view_->Draws();
  editor_->TypeChar('x');  // the line still fits: only its own row
  EXPECT_EQ(view_->Draws() - before, 1);
  ASSERT_EQ(text_.row, 8);  // the cursor stands on the window's last row
  editor_->CursorDown();
  const int scrolled = view_->Draws();
  editor_->KeepCursorInView();  // the window moves up one row and draws only the new one
  EXPECT_EQ(view_->Draws() - scrolled, 1);
  ExpectWindowMatchesText();
}

// Random edits on a small window over a longer text: after every key the drawn window matches
// the text, the cursor row matches topLine, and no line is longer than the width.
TEST_F(Reflow, RandomEditsKeepTheWindowAndTheTextConsistent) {
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) lines.push_back(i % 5 == 0 ? "|an-other x " : "more text ");
  Open(lines, 12, 6);
  // The fixed seed makes the key sequence repeatable, so a reported step number can be replayed.
  std::mt19937 random(1234);
  // The characters include a blank, hyphen, tab and apostrophe to exercise the break and word
  // rules; the eight characters before the terminating NUL match the modulus 8 below.
  const char typed[] = "ab -\t'x ";
  for (int step = 0; step < 3000; ++step) {
    // About three keys in four are typed in insert mode, the rest in overwrite mode.
    editorState.InsertMode = random() % 4 != 0;
    // Values 17 to 19 all fall to the default, so about three keys in twenty type a character.
    switch (random() % 20) {
      case 0:
        editor_->BreakLine();
        break;
      case 1:
        editor_->Backspace();
        break;
      case 2:
        editor_->DeleteChar();
        break;
      case 3:
        editor_->DeleteWordRight();
        break;
      case 4:
        editor_->DeleteWordLeft();
        break;
      case 5:
        editor_->DeleteLine();
        break;
      case 6:
        editor_->CursorUp();
        break;
      case 7:
        editor_->CursorDown();
        break;
      case 8:
        editor_->WordLeft();
        break;
      case 9:
        editor_->WordRight();
        break;
      case 10:
        random() % 2 ? editor_->PageUp() : editor_->PageDown();
        break;
      case 11:
        editor_->ScrollDownAndUp();
        break;
      case 12:
        editor_->ScrollUpAndDown();
        break;
      case 13:
        editor_->InsertParagraphAbove();
        break;
      case 14:
        editor_->CursorLeft();
        break;
      case 15:
        editor_->CursorRight();
        break;
      case 16:
        editor_->TypeTab();
        break;
      default:
        editor_->TypeChar(typed[random() % 8]);
        break;
    }
    editor_->KeepCursorInView();
    ASSERT_NO_FATAL_FAILURE(ExpectWindowMatchesText()) << "step " << step;
    ASSERT_GE(text_.row, 1);
    ASSERT_LE(text_.row, editor_->Rows());
    // Whatever was deleted or joined, the text's first line must still start a paragraph.
    ASSERT_TRUE(text_.lines.front().paragraphStart);
    // 12 is the width passed to Open.
    for (const TextLine& line : text_.lines) ASSERT_LE(static_cast<int>(line.text.size()), 12);
    if (HasFailure()) FAIL() << "step " << step;
  }
}

}  // namespace
}  // namespace quillon::editor::testing

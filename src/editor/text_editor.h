// The editing operations on a text shown in a window: typing, line breaks, deletions, cursor
// movement, and the re-flow of paragraphs that keeps every line filled up to the window width.
// Every change is drawn through the view, row by row, and only where something changed; an
// edit costs work in proportion to the part of the paragraph that moves.
#pragma once

#include <string>

#include "editor/editor_text.h"
#include "editor/editor_view.h"

namespace quillon::editor {

class TextEditor {
 public:
  // Width and rows come from the text's window.
  TextEditor(EditorText& text, EditorView& view);

  int Width() const { return width_; }
  int Rows() const { return rows_; }

  // --- Drawing and the view.
  void DrawWindow();
  // Scrolls so that the cursor row lies inside the window.
  void KeepCursorInView();
  void ScrollViewDown();  // topLine := its predecessor
  void ScrollViewUp();    // topLine := its successor

  // --- Re-flow of the line at window row (rows are relative to topLine and may lie outside).
  void Reflow(LineRef line, int row);

  // --- Key actions.
  void TypeChar(char c);
  void TypeTab();
  void InsertString(std::string s);  // as much as fits at a time, re-flowing in between
  void BreakLine();                  // Enter
  void InsertParagraphAbove();       // Ctrl-N
  void Backspace();
  void DeleteChar();
  void DeleteWordRight();  // Ctrl-T
  void DeleteWordLeft();   // Ctrl-Backspace
  void DeleteLine();       // Ctrl-Y
  void DeleteToLineEnd();  // Ctrl-Q Y
  void CursorUp();
  void CursorDown();
  void CursorLeft();
  void CursorRight();
  void LineStart();
  void LineEnd();
  void WordLeft();
  void WordRight();
  void PageUp();
  void PageDown();
  void StartOfText();
  void EndOfText();
  void ScrollDownAndUp();  // Ctrl-W
  void ScrollUpAndDown();  // Ctrl-Z

 private:
  struct StepResult {
    bool changed;
    LineRef next;
    int nextRow;
  };
  int Length(LineRef line) const { return static_cast<int>(line->text.size()); }
  bool IsLast(LineRef line) const { return std::next(line) == text_.lines.end(); }
  void DrawLine(LineRef line, int row);
  LineRef InsertLineAfter(LineRef line, int row, TextLine newLine);
  LineRef RemoveLine(LineRef line, int row);
  void WrapForward(std::string t, LineRef line, int row);
  StepResult PullUpStep(LineRef line, int row);
  void MoveCursorTo(LineRef line, int row, int column);
  void PadCurrentLine();
  void EraseInLine(int from, int count);  // 1-based, then re-flow

  EditorText& text_;
  EditorView& view_;
  int width_;
  int rows_;
};

}  // namespace quillon::editor

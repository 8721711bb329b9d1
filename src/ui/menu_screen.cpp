/*
 * Draws menu screens through WriteAt and keeps their layout in the shared state. BeginMenuScreen
 * sets the left margin and the prompt cell, and NextLine, MenuOption, MenuHeading and FormLabel
 * then place lines one below another from the cursor. FormLabel records where each value starts in
 * FieldPositions, numbered from 1.
 */
#include "ui/menu_screen.h"

#include <algorithm>

#include "ui/colours.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::ui {

namespace {

constexpr const char* kBannerText = "Quillon 1.01";

// The text centred in width columns, blanks on both sides.
std::string Centred(const std::string& text, int width) {
  // Text wider than the space is cut first, so left is never negative: "OK" in 7 columns gives
  // left (7 - 2) / 2 = 2, then OK and three blanks.
  std::string cut = text.substr(0, width);
  int left = (width - static_cast<int>(cut.size())) / 2;
  std::string line(left, ' ');
  line += cut;
  line.resize(width, ' ');
  return line;
}

int Length(const std::string& text) {
  return static_cast<int>(text.size());
}

}  // namespace

void DrawBanner() {
  WriteAt(1, 1, Colour(kBannerColour), Centred(kBannerText, 80));
  state.BannerDrawn = true;
}

void ClearScreenWithBanner() {
  if (state.ExitRequested) return;
  SetTextWindow(1, 1, 80, state.ScreenRows);
  screen.TextColour = Colour(kNormalColour);
  ClearWindow();
  DrawBanner();
}

void WriteAt(int row, int column, uint8_t attribute, const std::string& text) {
  if (state.ExitRequested) return;
  PutText(text, row, column, attribute);
}

void WriteHere(uint8_t attribute, const std::string& text) {
  WriteAtAndPlaceCursor(ScreenCursorRow(), ScreenCursorColumn(), attribute, text);
}

void WriteAtAndPlaceCursor(int row, int column, uint8_t attribute, const std::string& text) {
  WriteAt(row, column, attribute, text);
  // The cursor stops after the text, at column 80 at most, so it stays on the same row.
  MoveCursorAbsolute(std::min(column + Length(text), 80), row);
}

void PaintAttribute(int count, int row, int column, uint8_t attribute) {
  PutAttributes(count, row, column, attribute);
}

uint8_t ReadScreenChar(int row, int column) {
  std::string text;
  GetScreenText(1, row, column, text);
  return text.empty() ? ' ' : static_cast<uint8_t>(text[0]);
}

void DrawBox(int top, int left, int bottom, int right) {
  // A box needs at least two rows and two columns, or nothing is drawn; the top and bottom runs
  // fill the right - left - 1 columns between the corners.
  if (bottom <= top || right <= left) return;
  uint8_t colour = Colour(kFrameColour);
  std::string across(right - left - 1, '\xC4');
  WriteAt(top, left, colour, "\xDA" + across + "\xBF");
  for (int row = top + 1; row < bottom; ++row) {
    WriteAt(row, left, colour, "\xB3");
    WriteAt(row, right, colour, "\xB3");
  }
  WriteAt(bottom, left, colour, "\xC0" + across + "\xD9");
}

void BeginMenuScreen(const std::string& title, bool withPrompt, int top, int left, int bottom,
                     int right) {
  DrawBox(top, left, bottom, right);
  if (!title.empty()) WriteAt(top, left + 2, Colour(kTitleColour), " " + title + " ");
  state.LeftMargin = left + 2;
  if (withPrompt) {
    WriteAt(bottom, left + 2, Colour(kTitleColour), kCommandPrompt);
    state.CommandRow = bottom;
    // The blank between the brackets is the prompt's tenth character, and the prompt starts at
    // left + 2, so the blank is at left + 11.
    state.CommandColumn = left + 11;
  }
  // MenuHeading moves down before it writes, so a heading written next leaves the first row inside
  // the frame blank.
  MoveCursorAbsolute(left + 2, top + 1);
}

void MenuHeading(const std::string& text) {
  NextLine();
  WriteAt(ScreenCursorRow(), ScreenCursorColumn(), Colour(kHeadingColour), text);
  NextLine();
}

void MenuOption(const std::string& key, const std::string& label) {
  int row = ScreenCursorRow();
  int column = ScreenCursorColumn() + 2;
  WriteAt(row, column, Colour(kKeyColour), key);
  WriteAt(row, column + Length(key) + 1, Colour(kLabelColour), label);
  NextLine();
}

void MenuOptionMarked(int flag, const std::string& key, const std::string& label) {
  // The mark or two blanks go in the label column that MenuOption uses, so the label moves two
  // columns right; no key is written.
  std::string mark = state.ActivityFlag(flag) ? std::string{char(kMarkedSubOption), ' '} : "  ";
  WriteAt(ScreenCursorRow(), ScreenCursorColumn() + Length(key) + 3, Colour(kLabelColour),
          mark + label);
  NextLine();
}

void ShowOptionMark(int flag) {
  if (state.ExitRequested || !state.ActivityFlag(flag)) return;
  // The mark goes at the cursor and the cursor comes back to it, so the mark stands in the
  // margin column in front of the next option line.
  WriteHere(Colour(kLabelColour), std::string(1, char(kOptionMark)));
  WriteChar(8);
}

void NextLine() {
  int row = ScreenCursorRow();
  // On the last screen row the cursor stays put, so further lines overwrite that row.
  if (row < state.ScreenRows) MoveCursorAbsolute(state.LeftMargin, row + 1);
}

void CursorUpOneRow() {
  MoveCursorAbsolute(ScreenCursorColumn(), ScreenCursorRow() - 1);
}

void PlaceCommandCursor() {
  // CommandRow starts at 0, so the cursor does not move until a menu screen with a prompt has been
  // drawn.
  if (state.CommandRow > 0) MoveCursorAbsolute(state.CommandColumn, state.CommandRow);
}

void FormLabel(const std::string& label, const std::string& value) {
  WriteHere(Colour(kFormLabelColour), label + " ");
  // Fields past the 49th are drawn but not recorded; slot 0 stays unused.
  if (state.FieldCount < kMaxFields) {
    ++state.FieldCount;
    state.FieldPositions[state.FieldCount] = {ScreenCursorColumn(), ScreenCursorRow()};
  }
  WriteHere(Colour(kFormValueColour), value);
  NextLine();
}

void ShowStatus(const std::string& text) {
  // The status fills columns 60 to 79 of the bottom row.
  WriteAt(state.ScreenRows, 60, Colour(kBannerColour), Centred(text, 20));
}

}  // namespace quillon::ui

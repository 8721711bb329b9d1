#include "platform/host/terminal_renderer.h"

#include <ncursesw/curses.h>

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>

#include "platform/cp437.h"

namespace quillon::platform {
namespace {

// PC colour numbers (black, blue, green, cyan, red, magenta, brown, grey) as curses colours.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// ncursesw writes UTF-8 only under a UTF-8 locale; take the user's, or C.UTF-8 when theirs
// is not UTF-8 (the screen is code page 437 shown as Unicode either way).
void ChooseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

}  // namespace

TerminalRenderer::TerminalRenderer(FILE* out, FILE* in, const char* term)
    : shown_(kMaxColumns * kMaxRows), known_(kMaxColumns * kMaxRows, false) {
  ChooseUtf8Locale();
  screen_ = newterm(term, out, in);
  if (screen_ == nullptr) return;
  set_term(screen_);
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  SetUpColours();
  erase();
}

TerminalRenderer::~TerminalRenderer() {
  if (screen_ == nullptr) return;
  set_term(screen_);
  if (!let_go_) {
    curs_set(1);
    endwin();
  }
  delscreen(screen_);
}

void TerminalRenderer::SetUpColours() {
  colour_ = has_colors();
  if (!colour_) return;
  start_color();
  // Pair 0 is the terminal's default pair; it stands for grey on black, and every other
  // combination gets a pair of its own (index bg * n + (fg xor 7), so grey on black is 0).
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  sixteen_colours_ = COLORS >= 16 && COLOR_PAIRS >= 128;
  int foregrounds = sixteen_colours_ ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < foregrounds; ++fg) {
      int pair = bg * foregrounds + (fg ^ 7);
      if (pair == 0 || pair >= COLOR_PAIRS) continue;
      short curses_fg = static_cast<short>(kCursesColour[fg & 7] + (fg >= 8 ? 8 : 0));
      init_pair(static_cast<short>(pair), curses_fg, kCursesColour[bg]);
    }
  }
}

int TerminalRenderer::PairFor(uint8_t attr, bool monochrome, unsigned& extra) const {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  extra = (attr & 0x80) ? A_BLINK : 0;
  if (monochrome) {
    // The monochrome adapter knows normal, bright, underline, reverse and invisible.
    if (bg == 7 && (fg & 7) == 0) {
      extra |= A_REVERSE;
    } else if ((fg & 7) == 1 && bg == 0) {
      extra |= A_UNDERLINE;
    }
    if (fg & 8) extra |= A_BOLD;
    if ((fg & 7) == 0 && bg == 0) extra |= A_INVIS;
    return 0;
  }
  if (!colour_) {
    if (bg != 0) extra |= A_REVERSE;
    if (fg & 8) extra |= A_BOLD;
    return 0;
  }
  if (!sixteen_colours_) {
    if (fg & 8) extra |= A_BOLD;
    return bg * 8 + ((fg & 7) ^ 7);
  }
  return bg * 16 + (fg ^ 7);
}

void TerminalRenderer::Present(const VideoBuffer& video, bool monochrome) {
  if (screen_ == nullptr) return;
  set_term(screen_);
  int rows = video.Rows();
  int columns = video.Columns();
  if (LINES < rows || COLS < columns) {
    if (!notice_shown_) {
      erase();
      mvprintw(0, 0, "Quillon needs a terminal of at least %d columns and %d rows.", columns, rows);
      mvprintw(1, 0, "This one has %d columns and %d rows: please make it larger,", COLS, LINES);
      mvprintw(2, 0, "or press Esc or Ctrl-C to leave Quillon.");
      curs_set(0);
      if (!resize_asked_) AskToGrow(std::max(LINES, rows), std::max(COLS, columns));
      refresh();
      notice_shown_ = true;
      std::fill(known_.begin(), known_.end(), false);
    }
    return;
  }
  if (notice_shown_) {
    notice_shown_ = false;
    erase();
  }
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const Cell& cell = video.At(column, row);
      size_t index = static_cast<size_t>(row * kMaxColumns + column);
      if (known_[index] && shown_[index] == cell) continue;
      shown_[index] = cell;
      known_[index] = true;
      unsigned extra = 0;
      int pair = PairFor(cell.attr, monochrome, extra);
      wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
      cchar_t cc;
      setcchar(&cc, text, static_cast<attr_t>(extra), static_cast<short>(pair), nullptr);
      mvadd_wchnstr(row, column, &cc, 1);
    }
  }
  int cursor = video.CursorVisible() ? (video.CursorStart() <= 2 ? 2 : 1) : 0;
  if (cursor != last_cursor_) {
    curs_set(cursor);
    last_cursor_ = cursor;
  }
  move(video.CursorRow(), video.CursorColumn());
  refresh();
}

void TerminalRenderer::AskToGrow(int rows, int columns) {
  // The window-size request of xterm and the terminals that follow it (CSI 8 ; rows ; columns
  // t); a terminal without it ignores the sequence. A new size comes back as SIGWINCH.
  std::string request = "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
  putp(request.c_str());
  resize_asked_ = true;
}

void TerminalRenderer::Resize(int rows, int columns) {
  if (screen_ == nullptr) return;
  set_term(screen_);
  resizeterm(rows, columns);
  clearok(curscr, TRUE);
  std::fill(known_.begin(), known_.end(), false);
  notice_shown_ = false;
  erase();
}

void TerminalRenderer::Suspend() {
  if (screen_ == nullptr) return;
  set_term(screen_);
  def_prog_mode();
  endwin();
}

void TerminalRenderer::Resume() {
  if (screen_ == nullptr) return;
  set_term(screen_);
  reset_prog_mode();
  clearok(curscr, TRUE);
  std::fill(known_.begin(), known_.end(), false);
  last_cursor_ = -2;
  erase();
}

void TerminalRenderer::LendTerminal() {
  if (screen_ == nullptr) return;
  set_term(screen_);
  def_prog_mode();
  reset_shell_mode();
}

void TerminalRenderer::Bell() {
  if (screen_ == nullptr) return;
  set_term(screen_);
  beep();
}

}  // namespace quillon::platform

/*
 * Draws the file reader's screen: the frame, and window rows read from the file on demand through
 * the line index. Each row seeks to its line, reads at most 255 bytes, cleans them into at most 79
 * columns and pads them to 80, so a redraw fully overwrites the old row. A read error is kept in
 * session.Error, after which every row draws blank.
 */
#include <algorithm>

#include "ui/colours.h"
#include "ui/help_lines.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "util/reader_session.h"

namespace quillon::util {

namespace {

constexpr size_t kMaxRawLine = 255;  // bytes of a line read for the window
constexpr size_t kShownColumns = 79;
constexpr int kScreenColumns = 80;
constexpr int kTabWidth = 8;
constexpr unsigned char kRule = 196;

bool IsControl(char c) {
  return static_cast<unsigned char>(c) < 32;
}

// Line k's first bytes, as many as the window can use.
std::string ReadRawLine(ReaderSession& session, int64_t k) {
  // Lines outside 1..LastLine, and every line once a read has failed, come back empty.
  if (k < 1 || k > session.LastLine() || session.Error != 0) return std::string();
  const int64_t start = session.Index.LineStart(k);
  const auto length = static_cast<size_t>(
      std::min<int64_t>(session.Index.LineEnd(k) - start, static_cast<int64_t>(kMaxRawLine)));
  std::string raw(length, '\0');
  size_t got = 0;
  session.Error = session.File.Seek(start);
  if (session.Error == 0) session.Error = session.File.Read(raw.data(), length, got);
  // On error the bytes read are dropped; a short read keeps what arrived.
  raw.resize(session.Error == 0 ? got : 0);
  return raw;
}

}  // namespace

std::string ReaderDisplayText(const std::string& raw) {
  size_t end = raw.size();
  while (end > 0 && IsControl(raw[end - 1])) --end;
  std::string text;
  for (size_t i = 0; i < end && text.size() < kShownColumns; ++i) {
    if (raw[i] == '\t') {
      // Pads to the next multiple of 8: at 5 columns a tab adds 3 blanks, at 8 it adds 8, and a
      // tab at 78 reaches 80 and is cut back below.
      text.append(kTabWidth - text.size() % kTabWidth, ' ');
    } else if (!IsControl(raw[i])) {
      text += raw[i];
    }
  }
  if (text.size() > kShownColumns) text.resize(kShownColumns);
  return text;
}

void DrawReaderFrame(const ReaderSession& session) {
  ui::ClearScreenWithBanner();
  std::string title = "File " + session.FileName;
  title.resize(kScreenColumns, ' ');
  ui::WriteAt(2, 1, ui::Colour(ui::kHeadingColour), title);
  ui::WriteAt(ui::state.ScreenRows - 3, 1, ui::Colour(ui::kFrameColour),
              std::string(kScreenColumns, static_cast<char>(kRule)));
  ui::BeginBottomHelp(3);
  ui::BottomHelpItem("Esc", "Exit");
  ui::BottomHelpItem(" F7", "Mark block start");
  ui::BottomHelpItem(" F8", "Mark block end");
  ui::BottomHelpItem(ui::kUpDownKeys, "Move one line");
  ui::BottomHelpItem("     PgUp/PgDn", "Move one screen");
  ui::BottomHelpItem("Ctrl-PgUp/PgDn", "Move to top/bottom");
  ui::BottomHelpItem("X", "Extract");
  ui::BottomHelpItem("S", "Search");
}

void DrawReaderLine(ReaderSession& session, int64_t k, int r) {
  std::string text = ReaderDisplayText(ReadRawLine(session, k));
  // Lines inside the F7/F8 mark range use the selected colour; the initial range 1..0 marks
  // nothing.
  const bool marked = session.MarkStart <= k && k <= session.MarkEnd;
  text.resize(kScreenColumns, ' ');
  // Window row r is screen row r + 2, matching DrawListMove's first row 3.
  ui::WriteAt(r + 2, 1, ui::Colour(marked ? ui::kSelectedColour : ui::kListColour), text);
}

void DrawReaderWindow(ReaderSession& session) {
  DrawListMove(session.View, ListRedraw::kWindow,
               [&session](int64_t k, int r) { DrawReaderLine(session, k, r); });
  PlaceReaderCursor(session);
}

void PlaceReaderCursor(const ReaderSession& session) {
  ui::MoveCursorAbsolute(1, session.View.CursorRow + 2);
}

}  // namespace quillon::util

// The state of one call of the file reader and the pieces of the reader that work on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "util/line_index.h"
#include "util/list_view.h"

namespace quillon::util {

struct ReaderSession {
  std::string FileName;
  std::string ExtractDefault;
  platform::dos::DosFile File;
  LineIndex Index;
  std::vector<char> Buffer;  // for reading the file in large blocks
  ListView View;             // the window over the file's lines
  int64_t MarkStart = 1;
  int64_t MarkEnd = 0;
  std::string SearchString;
  int Error = 0;  // a read error of the shown file, which ends the reader

  int64_t LastLine() const { return Index.LineCount(); }
  int64_t CurrentLine() const { return View.CurrentLine(); }
};

// A raw line as the window shows it: line-end and other trailing control characters dropped,
// tabs expanded to the next multiple of 8 columns, other control characters removed, cut to 79.
std::string ReaderDisplayText(const std::string& raw);

// The screen around the window: banner, file name, rule and key help.
void DrawReaderFrame(const ReaderSession& session);
// Draws line k on window row r (1..View.Height).
void DrawReaderLine(ReaderSession& session, int64_t k, int r);
// Draws every window row and places the cursor on the current line.
void DrawReaderWindow(ReaderSession& session);
// Puts the cursor at the start of the current line's row.
void PlaceReaderCursor(const ReaderSession& session);

// Appends the marked lines to a file the user names.
void ExtractMarkedLines(ReaderSession& session);
// Asks for the search string and searches (S); searches again with the last string (Ctrl-S).
void AskAndSearch(ReaderSession& session);
void SearchAgain(ReaderSession& session);

}  // namespace quillon::util

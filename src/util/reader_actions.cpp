#include <algorithm>

#include "ui/ask_file_name.h"
#include "ui/message_box.h"
#include "ui/text_utils.h"
#include "util/reader_session.h"
#include "util/search_prompt.h"
#include "util/text_search.h"

namespace quillon::util {

namespace dos = platform::dos;

namespace {

// Appends the bytes from..to of the shown file to the named file.
int AppendBytes(ReaderSession& session, const std::string& name, int64_t from, int64_t to) {
  dos::DosFile target;
  if (int error = target.Open(name, dos::DosFile::Access::Write); error != dos::kOk) return error;
  const int64_t size = target.Size();
  if (size < 0) return dos::kAccessDenied;
  if (int error = target.Seek(size); error != dos::kOk) return error;
  if (int error = session.File.Seek(from); error != dos::kOk) return error;
  for (int64_t position = from; position < to;) {
    const auto want = static_cast<size_t>(std::min<int64_t>(session.Buffer.size(), to - position));
    size_t got = 0;
    if (int error = session.File.Read(session.Buffer.data(), want, got); error != dos::kOk) {
      return error;
    }
    if (got == 0) break;  // the file was cut while shown
    if (int error = target.Write(session.Buffer.data(), got); error != dos::kOk) return error;
    position += static_cast<int64_t>(got);
  }
  return dos::kOk;
}

// Moves the window so that line k is the current line, in the middle of the window when the
// file allows.
void ShowFoundLine(ReaderSession& session, int64_t k) {
  session.CursorRow = session.Height / 2;
  session.TopLine = k - session.CursorRow;
  if (session.TopLine < 0) {
    session.TopLine = 0;
    session.CursorRow = static_cast<int>(k);
  }
  DrawReaderWindow(session);
}

}  // namespace

void ExtractMarkedLines(ReaderSession& session) {
  if (session.MarkEnd < session.MarkStart) return;
  std::string name = session.ExtractDefault;
  if (!ui::AskFileName(name, false, true)) return;
  const int error = AppendBytes(session, name, session.Index.LineStart(session.MarkStart),
                                session.Index.LineEnd(session.MarkEnd));
  if (error != dos::kOk) {
    ui::MessageBox("The block could not be written to " + name + " (err=" + ui::IntToText(error) +
                   ").");
  }
}

void AskAndSearch(ReaderSession& session) {
  if (AskSearchString(session.SearchString)) SearchAgain(session);
}

void SearchAgain(ReaderSession& session) {
  const std::string pattern = ui::UpperCaseCopy(session.SearchString);
  // The lines after the current one come first, then the search wraps to line 1 and ends with
  // the current line itself.
  const int64_t split = session.Index.LineStart(session.CurrentLine() + 1);
  int64_t found = -1;
  session.Error =
      FindInFile(session.File, session.Buffer, split, session.Index.FileSize(), pattern, found);
  if (session.Error == dos::kOk && found < 0) {
    session.Error = FindInFile(session.File, session.Buffer, 0, split, pattern, found);
  }
  if (session.Error != dos::kOk) return;
  if (found < 0) {
    ui::MessageBox("\"" + session.SearchString + "\" not found.");
  } else {
    ShowFoundLine(session, session.Index.LineAt(found));
  }
}

}  // namespace quillon::util

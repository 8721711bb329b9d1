/*
 * Shows a text file read-only. FileReader opens it into a ReaderSession, saves the screen and
 * builds the line index with a blinking percentage. It then draws the frame and the first view and
 * runs the key loop until Esc or a read error, and finally restores the screen. FileReaderBusy is
 * set throughout and its earlier value put back, so a reader opened from AskAndReadFile keeps it
 * set. Movement keys go to MoveInList; F7 and F8 mark lines, X extracts them, S searches and
 * Ctrl-S searches again.
 */
#include "util/file_reader.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/platform.h"
#include "ui/ask_file_name.h"
#include "ui/colours.h"
#include "ui/field_editors.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/text_utils.h"
#include "ui/windows.h"
#include "util/reader_session.h"
#include "util/util_state.h"

namespace quillon::util {

namespace dos = platform::dos;
namespace scan = platform::scan;

namespace {

// 1 << 20 is 1,048,576 bytes.
constexpr size_t kBlockSize = 1 << 20;  // bytes read at a time while indexing and copying
constexpr uint8_t kBlink = 0x80;

// The status text, blinking.
void ShowWaitStatus(const std::string& text) {
  // The table is indexed from colour 1, hence the - 1. Toggling the blink bit twice leaves the
  // banner colour as it was once the status is drawn.
  uint8_t& colour = ui::state.AttributeTable[ui::kBannerColour - 1];
  colour ^= kBlink;
  ui::ShowStatus(text);
  colour ^= kBlink;
}

void ShowIndexProgress(int64_t done, int64_t total) {
  // For done 300 of 1200 this gives 25; an empty file (total 0) shows 100, and the value never
  // exceeds 100.
  const int64_t percent = total > 0 ? std::min<int64_t>(done * 100 / total, 100) : 100;
  ShowWaitStatus("Please wait... " + ui::IntToText(percent) + "%");
  // Flushing makes the figure appear while indexing is still going on.
  platform::Current().Flush();
}

void ShowReadError(const ReaderSession& session) {
  ui::MessageBox("Cannot read " + session.FileName + " (err=" + ui::IntToText(session.Error) +
                 ").");
}

// An extended key of the reader.
void ExtendedKey(ReaderSession& s, uint8_t code) {
  ListRedraw redraw;
  // Movement keys are tried first, and then only the lines DrawListMove asks for are redrawn.
  if (MoveInList(s.View, code, redraw)) {
    DrawListMove(s.View, redraw, [&s](int64_t k, int r) { DrawReaderLine(s, k, r); });
    return;
  }
  if (code == scan::F(7)) {
    s.MarkStart = s.CurrentLine();
  } else if (code == scan::F(8)) {
    s.MarkEnd = s.CurrentLine();
  } else {
    // Any other extended key is ignored without a redraw.
    return;
  }
  DrawReaderWindow(s);
}

void RunReader(ReaderSession& s) {
  for (;;) {
    PlaceReaderCursor(s);
    ui::state.HelpTopic = "File reader";
    ui::state.HelpItem = 0;
    // Upper-casing makes 'x' and 's' work like 'X' and 'S'. A 0 means an extended key, whose code
    // is read next.
    const auto key = static_cast<uint8_t>(ui::UpperCaseCopy(std::string(1, ui::GetKey()))[0]);
    if (key == ui::kEsc) return;
    if (key == 0) {
      ExtendedKey(s, ui::ReadKeyCode());
    } else if (key == 'X' || key == ui::kCtrlX) {
      ExtractMarkedLines(s);
    } else if (key == 'S') {
      AskAndSearch(s);
    } else if (key == ui::kCtrlS) {
      SearchAgain(s);
    }
    // A read error from any action shows a message and ends the reader.
    if (s.Error != dos::kOk) {
      ShowReadError(s);
      return;
    }
  }
}

}  // namespace

void InitialiseFileReader() {
  ui::state.FileReaderBusy = false;
  ui::state.FileReaderHook = [] { AskAndReadFile(""); };
}

void FileReader(const std::string& fileName, const std::string& extractDefault) {
  if (fileName.empty()) return;
  ReaderSession session;
  if (session.File.Open(fileName, dos::DosFile::Access::Read) != dos::kOk) return;
  const bool wasBusy = ui::state.FileReaderBusy;
  ui::state.FileReaderBusy = true;
  session.FileName = fileName;
  session.ExtractDefault = extractDefault;
  // Six rows are left for the frame and status; 25 screen rows give a view of 19 lines.
  session.View.Height = ui::state.ScreenRows - 6;
  session.Buffer.resize(kBlockSize);

  ui::ScreenBuffer saved;
  ui::SaveScreen(saved);
  ShowWaitStatus("Please wait...");
  session.Error = session.Index.Build(session.File, session.Buffer, ShowIndexProgress);
  if (session.Error != dos::kOk) {
    ShowReadError(session);
  } else {
    DrawReaderFrame(session);
    session.View.LineCount = session.LastLine();
    if (state.ReaderStartAtEnd) {
      GoToListEnd(session.View);
    } else if (state.ReaderStartLine > 0) {
      CentreOnLine(session.View, std::min(state.ReaderStartLine, session.View.LineCount));
    }
    DrawReaderWindow(session);
    if (session.Error != dos::kOk) {
      ShowReadError(session);
    } else {
      RunReader(session);
    }
  }
  ui::RestoreScreen(saved);
  ui::state.FileReaderBusy = wasBusy;
}

void AskAndReadFile(const std::string& defaultName) {
  const bool wasBusy = ui::state.FileReaderBusy;
  ui::state.FileReaderBusy = true;
  // FieldCount is kept because the windows opened in between set it to 0.
  const int fieldCount = ui::state.FieldCount;
  std::string name = defaultName;
  // The default name is also what Extract offers.
  if (ui::AskFileName(name, true, false)) FileReader(name, defaultName);
  ui::state.FieldCount = fieldCount;
  ui::state.FileReaderBusy = wasBusy;
}

}  // namespace quillon::util

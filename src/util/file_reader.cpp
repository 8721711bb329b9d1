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

constexpr size_t kBlockSize = 1 << 20;  // bytes read at a time while indexing and copying
constexpr uint8_t kBlink = 0x80;

// The status text, blinking.
void ShowWaitStatus(const std::string& text) {
  uint8_t& colour = ui::state.AttributeTable[ui::kBannerColour - 1];
  colour ^= kBlink;
  ui::ShowStatus(text);
  colour ^= kBlink;
}

void ShowIndexProgress(int64_t done, int64_t total) {
  const int64_t percent = total > 0 ? std::min<int64_t>(done * 100 / total, 100) : 100;
  ShowWaitStatus("Please wait... " + ui::IntToText(percent) + "%");
  platform::Current().Flush();
}

void ShowReadError(const ReaderSession& session) {
  ui::MessageBox("Cannot read " + session.FileName + " (err=" + ui::IntToText(session.Error) +
                 ").");
}

void MoveUp(ReaderSession& s) {
  if (s.CurrentLine() <= 1) return;
  if (s.CursorRow > 1) {
    --s.CursorRow;
    return;
  }
  ui::ScrollRegionDown(1, 3, 80, s.Height + 2, 1);
  --s.TopLine;
  DrawReaderLine(s, s.TopLine + 1, 1);
}

void MoveDown(ReaderSession& s) {
  if (s.CurrentLine() >= s.LastLine()) return;
  if (s.CursorRow < s.Height) {
    ++s.CursorRow;
    return;
  }
  ui::ScrollRegionUp(1, 3, 80, s.Height + 2, 1);
  ++s.TopLine;
  DrawReaderLine(s, s.TopLine + s.Height, s.Height);
}

void PageDown(ReaderSession& s) {
  s.TopLine += s.Height;
  if (s.CurrentLine() > s.LastLine()) {
    const int64_t row = s.LastLine() - s.TopLine;
    if (row > 0) {
      s.CursorRow = static_cast<int>(row);
    } else {
      s.CursorRow = 1;
      s.TopLine = std::max<int64_t>(s.LastLine() - 1, 0);
    }
  }
}

void GoToEnd(ReaderSession& s) {
  s.TopLine = std::max<int64_t>(s.LastLine() - s.Height, 0);
  s.CursorRow = static_cast<int>(std::max<int64_t>(s.LastLine() - s.TopLine, 1));
}

// An extended key of the reader.
void ExtendedKey(ReaderSession& s, uint8_t code) {
  switch (code) {
    case scan::kUp:
      MoveUp(s);
      return;
    case scan::kDown:
      MoveDown(s);
      return;
    case scan::kPgUp:
      s.TopLine = std::max<int64_t>(s.TopLine - s.Height, 0);
      break;
    case scan::kPgDn:
      PageDown(s);
      break;
    case scan::kHome:
    case scan::kCtrlPgUp:
      s.TopLine = 0;
      s.CursorRow = 1;
      break;
    case scan::kEnd:
    case scan::kCtrlPgDn:
      GoToEnd(s);
      break;
    case scan::F(7):
      s.MarkStart = s.CurrentLine();
      break;
    case scan::F(8):
      s.MarkEnd = s.CurrentLine();
      break;
    default:
      return;
  }
  DrawReaderWindow(s);
}

void RunReader(ReaderSession& s) {
  for (;;) {
    PlaceReaderCursor(s);
    ui::state.HelpTopic = "File reader";
    ui::state.HelpItem = 0;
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
  session.Height = ui::state.ScreenRows - 6;
  session.Buffer.resize(kBlockSize);

  ui::ScreenBuffer saved;
  ui::SaveScreen(saved);
  ShowWaitStatus("Please wait...");
  session.Error = session.Index.Build(session.File, session.Buffer, ShowIndexProgress);
  if (session.Error != dos::kOk) {
    ShowReadError(session);
  } else {
    DrawReaderFrame(session);
    if (state.ReaderStartAtEnd) GoToEnd(session);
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
  const int fieldCount = ui::state.FieldCount;
  std::string name = defaultName;
  if (ui::AskFileName(name, true, false)) FileReader(name, defaultName);
  ui::state.FieldCount = fieldCount;
  ui::state.FileReaderBusy = wasBusy;
}

}  // namespace quillon::util

#include "editor/editor_window.h"

#include <algorithm>
#include <string>

#include "editor/editor_file.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "editor/text_editor.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "settings/config_record.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::editor {

namespace {

constexpr double kIdleInterval = 1 / platform::kTicksPerSecond;  // one timer tick

// The text's window on the screen; rows scroll within the columns lines are drawn in.
class ScreenView : public EditorView {
 public:
  ScreenView(const EditorText& text, int width) : text_(text), width_(width) {}
  void DrawRow(int row, const TextLine* line) override {
    ui::PutText(RenderLine(line ? line->text : "", width_), text_.top + row - 1, text_.left,
                static_cast<uint8_t>(text_.colour));
  }
  void InsertRow(int row) override {
    ui::ScrollRegionDown(text_.left, text_.top + row - 1, LastColumn(), text_.bottom, 1);
  }
  void DeleteRow(int row) override {
    ui::ScrollRegionUp(text_.left, text_.top + row - 1, LastColumn(), text_.bottom, 1);
  }

 private:
  int LastColumn() const { return text_.left + width_ - 1; }
  const EditorText& text_;
  int width_;
};

void ShowInsertMode() {
  if (editorState.InsertMode) {
    ui::UnderlineCursor();
  } else {
    ui::FullCursor();
  }
}

// The screen column of the cursor: tabs before it take the blanks they are drawn as.
int DisplayColumn(const EditorText& text, int width) {
  const std::string& s = text.currentLine->text;
  int shown = 0;
  for (int i = 0; i < text.column - 1; ++i) {
    shown += i < static_cast<int>(s.size()) && s[i] == '\t' ? 8 - shown % 8 : 1;
  }
  return std::min(shown + 1, width + 1);
}

// Reads a key through the caller's key procedure or the keyboard; an extended key comes back
// with extended set and its scan code.
uint8_t ReadEditorKey(const EditProcs& procs, bool& extended) {
  uint8_t c;
  if (procs.key) {
    procs.key();
    c = static_cast<uint8_t>(editorState.EditorKey);
  } else {
    c = ui::ReadKeyCode();
  }
  extended = c == 0;
  return extended ? ui::ReadKeyCode() : c;
}

void Tones(int firstHertz, int secondHertz) {
  ui::StartTone(firstHertz);
  ui::WaitMilliseconds(10);
  ui::StopTone();
  ui::WaitMilliseconds(10);
  ui::StartTone(secondHertz);
  ui::WaitMilliseconds(10);
  ui::StopTone();
}

// The key after Ctrl-K or Ctrl-Q: a letter in upper case, or 0 for an extended key.
uint8_t ReadPrefixedKey(const EditProcs& procs) {
  bool extended;
  const uint8_t c = ReadEditorKey(procs, extended);
  if (extended) return 0;
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

// Ctrl-K R: each line of the chosen file is inserted at the cursor, ending in a blank; a line
// that begins with a blank starts a new paragraph.
void ReadFileIntoText(TextEditor& editor, const EditProcs& procs) {
  if (!procs.fileName) return;
  editorState.EditorFileName.clear();
  procs.fileName();
  if (editorState.EditorFileName.empty()) return;
  std::string bytes;
  if (platform::dos::ReadWholeFile(editorState.EditorFileName, bytes) != platform::dos::kOk) {
    return;
  }
  size_t pos = 0;
  std::string line;
  while (TakeLine(bytes, pos, line)) {
    if (line.empty() || line.back() != ' ') line += ' ';
    if (line[0] == ' ') editor.BreakLine();
    editor.InsertString(line);
    editor.KeepCursorInView();
  }
}

}  // namespace

KeySet MakeKeySet(std::initializer_list<uint8_t> codes) {
  KeySet set;
  for (uint8_t code : codes) set.set(code);
  return set;
}

void SetEditWindow(EditorText& text, int top, int left, int bottom, int right, int colour) {
  text.top = top;
  text.left = left;
  text.bottom = bottom;
  text.right = right;
  text.colour = colour;
  ScreenView view(text, text.Width());
  TextEditor(text, view).DrawWindow();
}

uint8_t Edit(EditorText& text, const KeySet& exitKeys, const KeySet& exitScanCodes,
             const EditProcs& procs) {
  ScreenView view(text, text.Width());
  TextEditor editor(text, view);
  const ui::ScreenState saved = ui::screen;
  ui::SetTextWindow(text.left, text.top, text.right, text.bottom);
  editorState.InsertMode = settings::Config.DefaultInsert;
  ShowInsertMode();

  uint8_t result = platform::ch::kEsc;
  while (!ui::state.ExitRequested) {
    editor.KeepCursorInView();
    if (static_cast<int>(text.currentLine->text.size()) > editor.Width()) {
      editor.Reflow(text.currentLine, text.row);
    }
    if (procs.refresh && !ui::KeyWaiting()) procs.refresh();
    ui::MoveCursor(DisplayColumn(text, editor.Width()), text.row);
    if (procs.idle) {
      while (!ui::KeyWaiting()) {
        procs.idle();
        if (!ui::KeyWaiting()) {
          platform::Current().Wait(platform::Current().Now() + kIdleInterval);
        }
      }
    }
    bool extended;
    const uint8_t key = ReadEditorKey(procs, extended);
    if (ui::state.ExitRequested) break;
    if (extended ? exitScanCodes.test(key) : exitKeys.test(key)) {
      result = key;
      break;
    }
    if (extended) {
      PerformExtendedKey(editor, key);
    } else if (key == kCtrlK) {
      Tones(2000, 2000);
      if (ReadPrefixedKey(procs) == 'R') ReadFileIntoText(editor, procs);
    } else if (key == kCtrlQ) {
      Tones(3000, 1000);
      PerformQuickKey(editor, ReadPrefixedKey(procs));
    } else {
      PerformCharKey(editor, key);
    }
    ShowInsertMode();
  }
  ui::SetTextWindow(saved.WindowMinColumn + 1, saved.WindowMinRow + 1, saved.WindowMaxColumn + 1,
                    saved.WindowMaxRow + 1);
  ui::UnderlineCursor();
  return result;
}

}  // namespace quillon::editor

#include "util/help.h"

#include <algorithm>

#include "platform/dos_files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/shipped_files.h"
#include "ui/colours.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"
#include "util/child_program.h"

namespace quillon::util {
namespace {

constexpr int kScreenColumns = 80;

// Where a page goes: right and below the cursor, moved left to end at column 80 when it is too
// wide, and moved up to end above the last row when it is too long.
struct Placement {
  int top, left, bottom, right;
  int lines;  // body lines that fit
  int width;  // columns of text that fit
};

Placement PlacePage(const HelpPage& page) {
  Placement p{};
  // A page wider or longer than the screen is cut to fit rather than drawn off the screen.
  p.width = std::min(page.width, kScreenColumns - 4);
  p.lines = std::min(static_cast<int>(page.lines.size()), ui::state.ScreenRows - 3);
  p.left = ui::ScreenCursorColumn() + 1;
  p.top = ui::ScreenCursorRow() + 1;
  p.right = p.left + p.width + 3;
  p.bottom = p.top + p.lines + 1;
  if (p.right > kScreenColumns) {
    p.left = kScreenColumns - 3 - p.width;
    p.right = kScreenColumns;
  }
  const int lastRow = ui::state.ScreenRows - 1;
  if (p.bottom > lastRow) {
    p.top -= p.bottom - lastRow;
    p.bottom = lastRow;
  }
  return p;
}

// Gives cross-reference k (1-based) its colour, as far as the page marks it and it is shown.
void PaintReference(const HelpPage& page, const Placement& p, int k, int colour) {
  if (k < 1 || k > static_cast<int>(page.references.size())) return;
  const HelpReference& reference = page.references[k - 1];
  if (reference.line > p.lines) return;
  int column = p.left + 1 + reference.column;  // the cell of the opening underscore
  int count = std::min(reference.length + 2, p.right - column);
  if (count > 0) ui::PaintAttribute(count, p.top + reference.line, column, ui::Colour(colour));
}

void ShowHelpDamaged() {
  ui::MessageBox("Help is not available: " + std::string(kHelpFileName) + " is damaged.");
}

}  // namespace

void InitialiseHelp() {
  ui::state.HelpBusy = false;
  ui::state.HelpHook = ShowHelp;
}

void ShowHelp() {
  if (ui::state.HelpTopic.empty()) return;
  ui::state.HelpBusy = true;
  ui::CursorPosition cursor;
  ui::CursorShape shape;
  ui::SaveCursor(cursor, shape);
  ui::NoCursor();
  HelpFile file;
  int error = file.Open(kHelpFileName, platform::ShippedFileDirectories());
  if (error == platform::dos::kFileNotFound || error == platform::dos::kPathNotFound) {
    ui::MessageBox("Help is not available: " + std::string(kHelpFileName) + " was not found.");
  } else if (error != platform::dos::kOk) {
    ui::MessageBox("Help is not available: " + std::string(kHelpFileName) + " cannot be read (" +
                   DosErrorText(error) + ").");
  } else {
    uint32_t position = kHelpRootNode;
    HelpSearch search = FindHelpNode(file, HelpUpperCase(ui::state.HelpTopic), ui::state.HelpItem,
                                     kHelpRootNode, position);
    if (search == HelpSearch::NotFound) {
      ui::MessageBox("Cannot find help item for \"" + ui::state.HelpTopic + ".\"");
      position = kHelpRootNode;
    }
    if (search == HelpSearch::FileError || !ShowHelpPage(file, position)) ShowHelpDamaged();
  }
  ui::RestoreCursor(cursor, shape);
  ui::state.HelpBusy = false;
}

bool ShowHelpPage(const HelpFile& file, uint32_t position) {
  HelpPage page;
  if (!ReadHelpPage(file, position, page)) return false;
  const Placement p = PlacePage(page);
  ui::WindowRecord window;
  ui::OpenWindow(window, p.top, p.left, p.bottom, p.right, true);
  if (!window.Open) return true;
  for (int i = 1; i <= p.lines; ++i) {
    std::string line = HelpDisplayLine(page.lines[i - 1]).substr(0, p.width);
    ui::WriteAt(p.top + i, p.left + 2, ui::Colour(ui::kTextColour), line);
  }
  const int count = page.childCount;
  for (int k = 1; k <= count; ++k) PaintReference(page, p, k, ui::kListColour);
  int selected = 1;
  for (;;) {
    if (count > 0) PaintReference(page, p, selected, ui::kSelectedColour);
    uint8_t key = ui::GetKey();
    if (count > 0) PaintReference(page, p, selected, ui::kListColour);
    if (key == 0) {
      uint8_t scan = ui::ReadKeyCode();
      if (count == 0) continue;
      if (scan == platform::scan::kUp) selected = selected == 1 ? count : selected - 1;
      if (scan == platform::scan::kDown) selected = selected == count ? 1 : selected + 1;
    } else if (key == platform::ch::kCr && count > 0) {
      uint32_t child = 0;
      if (!HelpChildPosition(file, position, selected, child) || !ShowHelpPage(file, child)) {
        ShowHelpDamaged();
      }
    } else if (key == platform::ch::kEsc) {
      ui::CloseWindow(window);
      return true;
    }
  }
}

}  // namespace quillon::util

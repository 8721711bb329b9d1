/*
 * Shows the product list as a scrollable screen with the line table built from the file.
 * ProductIndex loops: OpenList opens the list and builds the table when flagged, a missing or
 * empty list offers a fetch, and then the frame is drawn and the view placed at the remembered top
 * line and cursor row. RunList handles keys until it returns how the screen was left. Rebuild and
 * Update go round the loop to reopen the list, while Log on leaves for the service. Each pass
 * stores the view position in state, so the next visit starts at the same place.
 */
#include "account/product_index.h"

#include <algorithm>
#include <string>
#include <vector>

#include "account/account_state.h"
#include "account/product_fetch.h"
#include "account/product_list.h"
#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "platform/dos_files.h"
#include "platform/platform.h"
#include "settings/program_state.h"
#include "ui/colours.h"
#include "ui/field_editors.h"
#include "ui/get_key.h"
#include "ui/help_lines.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/text_file.h"
#include "ui/text_utils.h"
#include "ui/windows.h"
#include "util/list_view.h"
#include "util/search_window.h"

namespace quillon::account {

namespace dos = platform::dos;

namespace {

constexpr int kListWidth = 43;
constexpr size_t kMnemonicWidth = 10;  // the mnemonic the status line shows: columns 6-15
constexpr uint8_t kBlink = 0x80;
constexpr char kRule = '\xC4';         // ─
constexpr char kSortStarted = '\xAF';  // »
constexpr const char* kColumnHeading = "Pg#  Mnemonic     Product description      ";

// How the list screen was left.
enum class Leave { kExit, kRebuild, kUpdate, kLogOn };

// File stays open for the whole screen, because each row is read from it through a line-table
// entry.
struct ListScreen {
  ui::TextFile File;
  util::ListView View;
  std::string Line;  // the line chosen with Enter
};

// List rows are screen rows 3 to ScreenRows - 4, which puts the rule on the next row down.
int RuleRow() {
  return ui::state.ScreenRows - 3;
}

// Asks whether to fetch a missing list; true when it was fetched.
bool OfferToFetch() {
  ui::WindowRecord window;
  ui::OpenMenuWindow("Product index is missing!", window, ui::state.MidRow - 3, 20,
                     ui::state.MidRow + 2, 60);
  ui::MenuOption(ui::kEnterKey, "Obtain current listing");
  ui::MenuOption("Esc", "Abort");
  ui::PlaceCommandCursor();
  ui::state.HelpTopic.clear();
  uint8_t key = 0;
  while (key != ui::kEsc && key != ui::kEnter) {
    key = ui::GetKey();
    if (key == 0) ui::ReadKeyCode();
  }
  ui::CloseWindow(window);
  // Only Enter leads to a fetch. Zero keys have their following key code read and dropped.
  return key == ui::kEnter && FetchProductIndex();
}

enum class ListState { kReady, kMissing, kUnreadable };

// Opens ORVIA.LST with its table built. An empty list counts as a missing one.
ListState OpenList(ui::TextFile& file) {
  if (file.OpenRead(kProductIndexFile) != dos::kOk) return ListState::kMissing;
  // The table is rebuilt only when the flag is set. A failed build leaves the flag set, so the
  // next open tries again.
  if (state.ProductListChanged && !ReadProductTable(file, state.ProductLineTable)) {
    return ListState::kUnreadable;
  }
  state.ProductListChanged = false;
  // A list with no products counts as missing, so the user is offered a fetch.
  return state.ProductCount() > 0 ? ListState::kReady : ListState::kMissing;
}

// "YYMMDD" of the list's date stamp.
std::string ListDateText() {
  platform::DosDateTime stamp;
  if (dos::FileTimeStamp(kProductIndexFile, stamp) != dos::kOk) return "";
  // The year is cut to its last two digits to match the "YYMMDD" form.
  return ui::TwoDigits(stamp.year % 100) + ui::TwoDigits(stamp.month) + ui::TwoDigits(stamp.day);
}

void DrawFrame() {
  ui::EnterLongScreen();
  ui::ClearScreenWithBanner();
  ui::WriteAt(RuleRow(), 1, ui::Colour(ui::kFrameColour), std::string(80, kRule));
  ui::BeginBottomHelp(3);
  ui::BottomHelpItem("Esc", "Exit");
  ui::BottomHelpItem(ui::kUpDownKeys, "Choose product");
  ui::BottomHelpItem(ui::kEnterKey, "Log on to product");
  ui::BottomHelpItem("U", "Update list " + ListDateText());
  ui::BottomHelpItem("N", "Find new item");
  ui::BottomHelpItem("S", "Search for item");
  ui::BottomHelpItem("P", "Sort by page number");
  ui::BottomHelpItem("M", "Sort by mnemonic");
  ui::BottomHelpItem("D", "Sort by description");
  ui::WriteAt(2, 1, ui::Colour(ui::kHeadingColour), kColumnHeading);
}

std::string LineOfEntry(ListScreen& s, int64_t k) {
  // k is 1-based, and the table index 0-based.
  return ProductLineAt(s.File, state.ProductLineTable[static_cast<size_t>(k - 1)]);
}

void DrawRow(ListScreen& s, int64_t k, int r) {
  // Rows past the end of the list get empty text. Padding to the list width clears what the row
  // showed before.
  std::string text = k <= s.View.LineCount ? LineOfEntry(s, k) : "";
  ui::WriteAt(r + 2, 1, ui::Colour(ui::kListColour), ui::PadRight(text, kListWidth));
}

void DrawWindow(ListScreen& s) {
  util::DrawListMove(s.View, util::ListRedraw::kWindow,
                     [&s](int64_t k, int r) { DrawRow(s, k, r); });
}

void ShowFound(ListScreen& s, size_t found) {
  util::CentreOnLine(s.View, static_cast<int64_t>(found));
  DrawWindow(s);
}

void FindNewItem(ListScreen& s) {
  size_t found = FindProductFrom(static_cast<size_t>(s.View.CurrentLine()),
                                 static_cast<size_t>(s.View.LineCount),
                                 [&s](size_t k) { return IsNewProduct(LineOfEntry(s, k)); });
  // FindProductFrom starts at the current line, and 0 means no entry matched.
  if (found == 0) {
    ui::MessageBox("No new items found.");
  } else {
    ShowFound(s, found);
  }
}

void Search(ListScreen& s) {
  // Both the pattern and each line are upper-cased, so the search ignores case.
  const std::string pattern = ui::UpperCaseCopy(state.ProductSearch);
  size_t found = 0;
  // An empty pattern is not searched and gets the not-found message.
  if (!pattern.empty()) {
    found = FindProductFrom(static_cast<size_t>(s.View.CurrentLine()),
                            static_cast<size_t>(s.View.LineCount), [&](size_t k) {
                              return ui::UpperCaseCopy(LineOfEntry(s, k)).find(pattern) !=
                                     std::string::npos;
                            });
  }
  if (found == 0) {
    ui::MessageBox("No product found with \"" + state.ProductSearch + ".\"");
  } else {
    ShowFound(s, found);
  }
}

// The progress of a sort on the rule row: a mark at the column of a partition's first entry
// while it is sorted, the rule again at its last entry's column when it is done.
int SortColumn(size_t entry) {
  // The progress spans columns 10 to 80 across the entries: with 140 products, entry 70 is at
  // column 10 + 4900 / 140 = 45.
  return 10 + static_cast<int>(entry) * 70 / state.ProductCount();
}

void Sort(ListScreen& s, size_t column) {
  // "Sorting" covers the first 7 rule columns, with the frame colour XORed with kBlink. It is
  // overwritten by 7 rule characters once the sort is done.
  ui::WriteAt(RuleRow(), 1, ui::Colour(ui::kFrameColour) ^ kBlink, "Sorting");
  std::vector<std::string> lines;
  // All lines are read once in the table's current order and passed with the table to the sort.
  for (int64_t k = 1; k <= s.View.LineCount; ++k) lines.push_back(LineOfEntry(s, k));
  const uint8_t colour = ui::Colour(ui::kFrameColour);
  SortProductTable(
      state.ProductLineTable, lines, column,
      [colour](size_t first) {
        ui::WriteAt(RuleRow(), SortColumn(first), colour, std::string(1, kSortStarted));
      },
      [colour](size_t last) {
        ui::WriteAt(RuleRow(), SortColumn(last), colour, std::string(1, kRule));
      });
  ui::WriteAt(RuleRow(), 1, colour, std::string(7, kRule));
  DrawWindow(s);
}

// Starts the view at the remembered place, within the list.
void PlaceView(util::ListView& view) {
  // With 25 screen rows the view is 19 rows high, filling rows 3 to 21.
  view.Height = ui::state.ScreenRows - 6;
  view.LineCount = state.ProductCount();
  view.TopLine = state.ProductTop;
  view.CursorRow = state.ProductCursor;
  // Worked example: LineCount 50, TopLine 60 and CursorRow 5. TopLine becomes 49, then 50 < 49 + 5
  // sets CursorRow to 1. The clamp keeps it within 1..Height.
  if (view.LineCount < view.TopLine + 1) view.TopLine = view.LineCount - 1;
  if (view.LineCount < view.TopLine + view.CursorRow) {
    view.CursorRow = static_cast<int>(view.LineCount - view.TopLine);
  }
  view.CursorRow = std::clamp(view.CursorRow, 1, view.Height);
}

Leave RunList(ListScreen& s) {
  for (;;) {
    // The +2 matches DrawRow's screen row for the same cursor row.
    const int row = s.View.CursorRow + 2;
    // The highlight is painted while the key is awaited and taken off before the key is handled,
    // so every branch leaves the row in list colour.
    ui::PaintAttribute(kListWidth, row, 1, ui::Colour(ui::kSelectedColour));
    ui::MoveCursorAbsolute(1, row);
    ui::state.HelpTopic = "Choose product";
    ui::state.HelpItem = 0;
    const uint8_t key = ui::UpperCaseCopy(std::string(1, static_cast<char>(ui::GetKey())))[0];
    ui::PaintAttribute(kListWidth, row, 1, ui::Colour(ui::kListColour));
    switch (key) {
      case ui::kEnter:
        s.Line = LineOfEntry(s, s.View.CurrentLine());
        return Leave::kLogOn;
      case ui::kEsc:
        return Leave::kExit;
      case 'U':
        return Leave::kUpdate;
      case 'P':
        // Page order is the file's own order: the flag makes OpenList rebuild the table from the
        // file.
        state.ProductListChanged = true;
        return Leave::kRebuild;
      case 'M':
        Sort(s, kMnemonicColumn);
        break;
      case 'D':
        Sort(s, kDescriptionColumn);
        break;
      case 'N':
        FindNewItem(s);
        break;
      case 'S':
        if (util::AskSearchString(state.ProductSearch)) Search(s);
        break;
      case ui::kCtrlS:
        Search(s);
        break;
      // Movement keys come as a zero followed by a key code. MoveInList says what to redraw, and
      // DrawListMove redraws just that.
      case 0: {
        util::ListRedraw redraw;
        util::MoveInList(s.View, ui::ReadKeyCode(), redraw);
        util::DrawListMove(s.View, redraw, [&s](int64_t k, int r) { DrawRow(s, k, r); });
        break;
      }
      default:
        break;
    }
  }
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Goes on line to the product's page and on into terminal mode there.
void LogOnToProduct(const std::string& line) {
  const std::string page = ProductPage(line);
  // Only a page number goes to the service: a damaged line could hold control characters.
  if (page.size() < 3 || !AllDigits(page)) {
    ui::MessageBox("No page number on this line.");
    return;
  }
  comm::session.Aborted = false;
  comm::BeginOnlineScreen();
  // The mnemonic goes on the status line only when no carrier is detected.
  if (!comm::CarrierDetect()) ui::ShowStatus(ProductColumns(line, kMnemonicColumn, kMnemonicWidth));
  // NoPromptWait is set only around this GoToPage and cleared right after it.
  comm::session.NoPromptWait = true;
  comm::GoToPage(page);
  comm::session.NoPromptWait = false;
  comm::EndOnlineScreen();
  // Terminal mode follows whether or not GoToPage succeeded.
  settings::state.NavigationCode = settings::kToTerminalMode;
}

}  // namespace

void ProductIndex() {
  for (;;) {
    ListScreen s;
    const ListState list = OpenList(s.File);
    if (list != ListState::kReady) {
      s.File.Close();
      if (list == ListState::kMissing && OfferToFetch()) continue;
      return;
    }
    DrawFrame();
    PlaceView(s.View);
    DrawWindow(s);
    const Leave leave = RunList(s);
    s.File.Close();
    ui::LeaveLongScreen();
    ui::ClearScreenWithBanner();
    // The position is saved before acting on how the screen was left, so a rebuild, an update or a
    // later visit reopens at the same place.
    state.ProductTop = s.View.TopLine;
    state.ProductCursor = s.View.CursorRow;
    switch (leave) {
      case Leave::kRebuild:
        continue;
      case Leave::kUpdate:
        // A failed update leaves the index. UpdateProductList has already put the previous list
        // back.
        if (UpdateProductList()) continue;
        return;
      case Leave::kLogOn:
        LogOnToProduct(s.Line);
        return;
      case Leave::kExit:
        return;
    }
  }
}

}  // namespace quillon::account

// The GuildHouse editing window and the name look-up in the product index.
#include "account/product_list.h"
#include "frame/guildhouse_setup.h"
#include "platform/dos_files.h"
#include "ui/dates.h"
#include "ui/field_editors.h"
#include "ui/form_loop.h"
#include "ui/help_lines.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/text_file.h"
#include "ui/text_utils.h"

namespace quillon::frame {
namespace {

namespace dos = platform::dos;

// The width in columns of the scrolling and path editors, and of the redrawn library path.
constexpr int kFieldWidth = 50;
// The form's fields, matching cases 1..9 of the editor switch and the nine FormLabel calls in
// their drawing order.
constexpr int kFieldCount = 9;

// The work-file base a name gives: its letters and digits, upper-cased, at most 8.
std::string WorkFileBaseFromName(const std::string& name) {
  std::string base;
  for (char c : ui::UpperCaseCopy(name)) {
    // Only letters and digits are taken, and only until eight are kept. For example, "Kids' Corner
    // 2" gives "KIDSCORN".
    if (base.size() < 8 && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) base += c;
  }
  return base;
}

// A work-file base names files: no "." in it, and a file named by it can be made.
bool WorkFileBaseUsable(const std::string& base) {
  // A derived base never holds a ".", but one typed in field 4 can.
  if (base.find('.') != std::string::npos) return false;
  // Probes by creating base.$$$ and deleting it again; if the create fails, the name is rejected.
  std::string probe = base + ".$$$";
  dos::DosFile file;
  if (file.Create(probe) != dos::kOk) return false;
  file.Close();
  dos::DeleteFile(probe);
  return true;
}

// A default path is empty or ends in ":" or a backslash.
std::string CompleteLibraryPath(const std::string& path) {
  std::string result = ui::NormalisePath(path);
  // A backslash is added unless the path is empty or already ends in ":" or a backslash. For
  // example, "C:\LIB" becomes "C:\LIB\", while "A:" stays as it is.
  if (!result.empty() && result.back() != ':' && result.back() != '\\') result += '\\';
  return result.substr(0, settings::kLibraryPathLength);
}

// The labels are drawn in the order of the field numbers that EditGuildHouseEntry edits.
void DrawEditingWindow(const settings::GuildHouseEntry& entry) {
  ui::ClearScreenWithBanner();
  ui::state.FieldCount = 0;
  ui::BeginMenuScreen("GuildHouse editing window", false, 3, 1, ui::state.ScreenRows - 1, 80);
  ui::MenuHeading("GuildHouse Information:");
  ui::FormLabel("  Orvia page number:", entry.Page);
  ui::FormLabel("    GuildHouse name:", entry.Name);
  ui::FormLabel("Auto pass 1 options:", entry.PassOneOptions);
  ui::MenuHeading("GuildHouse files:");
  ui::FormLabel(" Quillon work files:", entry.WorkFileBase);
  ui::FormLabel(" Input archive file:", entry.InputArchive);
  ui::FormLabel("Output archive file:", entry.OutputArchive);
  ui::FormLabel(" Auto-save messages?", ui::YesNoLetter(entry.AutoSave));
  ui::MenuHeading("Software library settings:");
  ui::FormLabel("    Default path:", entry.LibraryPath);
  ui::FormLabel("  Last file date:", ui::DayToDateText(entry.LastFileDate));
  ui::BeginBottomHelp(1);
  ui::BottomHelpItem("Esc", "Save and quit");
  ui::BottomHelpItem("Ctrl-A", "Quit w/o saving");
  ui::BottomHelpItem(ui::kUpDownKeys, "Move");
}

}  // namespace

bool EditGuildHouseEntry(settings::GuildHouseEntry& entry) {
  using ui::kFormExitKeys;
  using ui::kFormExitScanCodes;
  DrawEditingWindow(entry);
  // Holds the page as it was when field 1 was last entered, so field 2 looks up the name only
  // after the page has changed.
  std::string rememberedPage = entry.Page;
  int field = 1;
  uint8_t ending = ui::RunFormLoop("Edit a GuildHouse", kFieldCount, field, [&](int f) -> uint8_t {
    switch (f) {
      case 1:
        // Taken again each time field 1 is entered, so leaving the page unchanged never overwrites
        // a hand-typed name.
        rememberedPage = entry.Page;
        return ui::EditText(1, entry.Page, settings::kPageLength, kFormExitKeys,
                            kFormExitScanCodes);
      case 2:
        // For example, changing the page from "7" to "12" looks up page "012" in the product index
        // before the name is edited.
        if (entry.Page != rememberedPage) {
          LookUpGuildHouseName(entry);
          rememberedPage = entry.Page;  // a name typed after the look-up is kept
        }
        return ui::EditText(2, entry.Name, settings::kNameLength, kFormExitKeys,
                            kFormExitScanCodes);
      case 3:
        return ui::EditUpper(3, entry.PassOneOptions, settings::kPassOneOptionsLength,
                             kFormExitKeys, kFormExitScanCodes);
      case 4: {
        // An empty work-file base is filled from the name each time field 4 is entered.
        if (entry.WorkFileBase.empty()) entry.WorkFileBase = WorkFileBaseFromName(entry.Name);
        uint8_t key = ui::EditScrollingText(entry.WorkFileBase, kFieldWidth, 4, kFormExitKeys,
                                            kFormExitScanCodes, settings::kWorkFileBaseLength);
        // An unusable name keeps the user here, unless the program is being left.
        if (!WorkFileBaseUsable(entry.WorkFileBase) && !ui::state.ExitRequested) return 0;
        return key;
      }
      case 5:
        return ui::EditPath(5, entry.InputArchive, kFieldWidth, kFormExitKeys, kFormExitScanCodes,
                            settings::kArchiveLength);
      case 6:
        return ui::EditPath(6, entry.OutputArchive, kFieldWidth, kFormExitKeys, kFormExitScanCodes,
                            settings::kArchiveLength);
      case 7:
        return ui::EditYesNo(7, entry.AutoSave, kFormExitKeys, kFormExitScanCodes);
      case 8: {
        uint8_t key = ui::EditText(8, entry.LibraryPath, settings::kLibraryPathLength,
                                   kFormExitKeys, kFormExitScanCodes);
        // The path is completed after editing and drawn again, since the editor shows only what
        // was typed.
        entry.LibraryPath = CompleteLibraryPath(entry.LibraryPath);
        ui::ShowFieldValue(8, entry.LibraryPath, kFieldWidth);
        return key;
      }
      default:
        return ui::EditDate(9, entry.LastFileDate, kFormExitKeys, kFormExitScanCodes);
    }
  });
  // Esc and Ctrl-S keep the edit, and any other ending, such as Ctrl-A, drops it. Even a kept edit
  // counts only with a page and a work-file base.
  bool saved = ending == ui::kEsc || ending == ui::kCtrlS;
  return saved && !entry.WorkFileBase.empty() && !entry.Page.empty();
}

void LookUpGuildHouseName(settings::GuildHouseEntry& entry) {
  // An empty page matches no line.
  if (entry.Page.empty() || entry.Page.size() > 3) return;
  std::string page = ui::PadWith("", '0', 3 - static_cast<int>(entry.Page.size())) + entry.Page;
  ui::TextFile index;
  // Without the index file, the name stays as it is.
  if (index.OpenRead(account::kProductIndexFile) != dos::kOk) return;
  std::string line;
  // Every line is read, so the last matching line sets the name, cut to kNameLength.
  while (index.ReadLine(line)) {
    if (account::ProductPage(line) == page) {
      entry.Name =
          account::ProductColumns(line, account::kDescriptionColumn, settings::kNameLength);
    }
  }
}

}  // namespace quillon::frame

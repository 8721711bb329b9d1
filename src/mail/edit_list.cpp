// The list of waiting items: select with the arrows, D deletes or undeletes, E edits. An edited
// item is appended anew and its old record made inactive; the deletions are written when the
// list is left.
#include <vector>

#include "board/topic_list.h"
#include "editor/editor_file.h"
#include "mail/item_forms.h"
#include "mail/item_store.h"
#include "mail/mail_state.h"
#include "mail/outgoing_file.h"
#include "mail/outgoing_items.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/get_key.h"
#include "ui/help_lines.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/text_utils.h"
#include "ui/windows.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;
namespace scan = platform::scan;

// Items past this count are not listed, so they can be neither edited nor deleted here.
constexpr size_t kMaxListed = 100;
// Each row is padded to this width so a shorter text blanks what the previous text left.
constexpr int kRowWidth = 76;

// The record's file position identifies the item when it is reloaded for editing or made inactive.
struct ListedItem {
  int64_t position;  // of its record
  OutgoingItem record;
  bool active = true;  // in the list; written back when the list is left
};

// A number outside 1 to kCategoryCount gives an empty name instead of indexing past the names
// table.
std::string CategoryName(int category) {
  return category >= 1 && category <= board::kCategoryCount
             ? board::topics.CategoryNames[static_cast<size_t>(category)]
             : std::string();
}

// An empty search field means every value, shown as "ALL".
std::string OrAll(const std::string& text) {
  return text.empty() ? "ALL" : text;
}

std::string Description(const ListedItem& listed) {
  const OutgoingItem& item = listed.record;
  std::string text;
  switch (KindOf(item)) {
    case ItemKind::Forward:
      text = "Forwarding item " + item.itemNumber + " to " + item.toAddress;
      break;
    case ItemKind::Letter:
      text = "Letter ";
      if (!item.toAddress.empty()) text += "to " + item.toAddress + " ";
      if (!item.subject.empty()) text += "re " + item.subject + " ";
      if (!item.ccList.empty()) text += "cc " + item.ccList + " ";
      break;
    case ItemKind::NewTopic:
      text = "New " + item.topicName + " Topic in " + CategoryName(item.category) + " Category";
      break;
    case ItemKind::Upload:
      text = "Upload of " + item.subject + " (" + item.ccList + ")";
      break;
    case ItemKind::LibrarySearch:
      text = "Library search for " + OrAll(item.toAddress) + "/" + OrAll(item.firstTo) + "/" +
             OrAll(item.ccList);
      break;
    case ItemKind::BoardReply:
      text = "Message to " + board::FindTopic(item.category, item.topic).name + " Topic in " +
             CategoryName(item.category) + " Category";
      break;
  }
  return (listed.active ? "" : "Deleted: ") + text;
}

class ItemList {
 public:
  ItemList(std::string fileName, std::vector<ListedItem> items)
      : fileName_(std::move(fileName)), items_(std::move(items)) {}

  // Before each key the selected row is drawn in the selection colour, and after it in the list
  // colour, so one row at a time shows selected. Deletions stay flags until Esc, when WriteBack
  // applies them.
  void Run() {
    Draw();
    for (;;) {
      DrawRow(selected_, ui::kSelectedColour);
      ui::state.HelpTopic = "Edit list";
      ui::state.HelpItem = 0;
      uint8_t key = ui::GetKey();
      // A key of 0 is an extended key whose code is read next; the arrows arrive this way.
      const uint8_t code = key == 0 ? ui::ReadKeyCode() : 0;
      DrawRow(selected_, ui::kListColour);
      if (key == 0 && code == scan::kUp) {
        Up();
      } else if (key == 0 && code == scan::kDown) {
        Down();
      } else if ((key == 'D' || key == 'd') && Current() != nullptr) {
        Current()->active = !Current()->active;
      } else if ((key == 'E' || key == 'e') && Current() != nullptr) {
        // The selection's zero-based index: top_ items above the window plus the window row, less
        // one.
        Edit(static_cast<size_t>(top_ + selected_ - 1));
        // A full redraw, since the form replaced the list screen.
        Draw();
      } else if (key == ui::kEsc) {
        break;
      }
    }
    WriteBack();
  }

 private:
  // The list's visible rows; row 1 is drawn at screen row 3.
  int Rows() const { return ui::state.ScreenRows - 4; }
  int Count() const { return static_cast<int>(items_.size()); }
  // The 1-based index top_ + selected_; null when it is past the end, as in an empty list where
  // selected_ is 1.
  ListedItem* Current() {
    const int i = top_ + selected_;
    return i <= Count() ? &items_[static_cast<size_t>(i - 1)] : nullptr;
  }

  void Draw() {
    ui::ClearScreenWithBanner();
    ui::DrawBox(2, 1, ui::state.ScreenRows - 1, 80);
    for (int row = 1; row <= Rows(); ++row) DrawRow(row, ui::kListColour);
    ui::BeginBottomHelp(1);
    ui::BottomHelpItem("Esc", "Exit");
    ui::BottomHelpItem(ui::kUpDownKeys, "Select");
    ui::BottomHelpItem("E", "Edit");
    ui::BottomHelpItem("D", "Delete/undelete");
  }

  void DrawRow(int row, int colour) {
    // With top_ 5, window row 1 shows item 6.
    const int i = top_ + row;
    const std::string text =
        i <= Count() ? Description(items_[static_cast<size_t>(i - 1)]) : std::string();
    ui::WriteAt(row + 2, 3, ui::Colour(colour), ui::PadRight(text, kRowWidth));
  }

  void Up() {
    if (top_ + selected_ <= 1) return;
    // Moving above row 1 scrolls the region down a line and draws the newly exposed top row,
    // keeping the selection on row 1.
    if (--selected_ < 1) {
      selected_ = 1;
      --top_;
      ui::ScrollRegionDown(2, 3, 79, ui::state.ScreenRows - 2, 1);
      DrawRow(1, ui::kListColour);
    }
  }

  void Down() {
    if (top_ + selected_ >= Count()) return;
    // Moving below the last row scrolls up a line and draws the new bottom row.
    if (++selected_ > Rows()) {
      selected_ = Rows();
      ++top_;
      ui::ScrollRegionUp(2, 3, 79, ui::state.ScreenRows - 2, 1);
      DrawRow(Rows(), ui::kListColour);
    }
  }

  // The item is composed again from its record and text as they stand in the file now (a
  // record kept from the listing may be stale: its nextItem changes when an item is
  // appended). Saved, it goes to the end of the file and of the list as a new item, and its
  // old record is made inactive.
  void Edit(size_t i) {
    OutgoingChain chain;
    const ChainItem* stored = nullptr;
    if (LoadOutgoingChain(fileName_, chain) == dos::kOk) stored = chain.At(items_[i].position);
    // No loadable file, or no record left at that position: the file is reported damaged and the
    // list stays as it was.
    if (stored == nullptr) {
      ui::MessageBox(DamagedFileMessage(fileName_));
      return;
    }
    OutgoingItem copy = stored->record;
    editor::EditorText text;
    // A forward has no text, so none is loaded and an empty text is stored.
    if (KindOf(copy) != ItemKind::Forward) {
      editor::LoadText(text, fileName_, stored->TextStart(), stored->textEnd);
    }
    state.CurrentMessageStart = 0;
    const bool forward = KindOf(copy) == ItemKind::Forward;
    int64_t position = 0;
    const bool saved = StoreThroughForm(
        copy, [&] { return ItemForm(copy, text); },
        [&] { return forward ? std::string() : editor::TextFileBytes(text, false); }, position);
    // Not saved: the old item stays active and listed.
    if (!saved) return;
    // The old entry is dropped from the list only when its record was made inactive, so a failure
    // leaves both old and new entries listed.
    const bool retired = SetItemActive(fileName_, items_[i].position, false);
    copy.active = true;
    copy.nextItem = 0;
    if (retired) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    items_.push_back({position, copy, true});
  }

  // Only deletions are written; items that were never deleted were not changed in the file.
  void WriteBack() {
    for (const ListedItem& listed : items_) {
      if (!listed.active) SetItemActive(fileName_, listed.position, false);
    }
  }

  std::string fileName_;
  std::vector<ListedItem> items_;
  int top_ = 0;       // items above the window
  int selected_ = 1;  // the window row of the selection
};

}  // namespace

// Reports and repairs a damaged chain first, lists the active items of the chosen kind, runs the
// list on the long screen and then tidies the file; an unloadable file shows nothing.
void EditList(bool libraryItems) {
  const std::string fileName = OutgoingItemsFile();
  OutgoingChain chain;
  if (LoadOutgoingChain(fileName, chain) != dos::kOk) return;
  if (chain.damaged) ui::MessageBox(RepairOutgoingItems(fileName, chain));
  std::vector<ListedItem> items;
  for (const ChainItem& item : chain.items) {
    // Inactive records and items of the other kind (library or not) are left out.
    if (item.record.active && item.record.isLibrary == libraryItems && items.size() < kMaxListed) {
      items.push_back({item.position, item.record, true});
    }
  }
  ui::EnterLongScreen();
  ItemList(fileName, std::move(items)).Run();
  TidyOutgoingItems();
  ui::LeaveLongScreen();
}

}  // namespace quillon::mail

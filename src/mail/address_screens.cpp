/*
 * Two windowed forms over the address list. AddAddress edits an address, name and other
 * information, with the other information taken from the stored entry, and saves them on Esc or
 * Ctrl-S. PickAddress loads the whole list into an AddressSearch and steps through the entries
 * that match an upper-cased search string. On Ctrl-U it appends the found address to a
 * comma-separated field. Both open a window, draw labelled lines and menu options, run an edit
 * loop and close the window; the picker numbers its lines after the caller's FieldCount.
 */
#include "mail/address_screens.h"

#include <vector>

#include "mail/address_list.h"
#include "platform/keys.h"
#include "settings/config_record.h"
#include "ui/colours.h"
#include "ui/field_editors.h"
#include "ui/form_loop.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/text_utils.h"
#include "ui/windows.h"

namespace quillon::mail {
namespace {

// Ctrl-U as a control code (U is the 21st letter); PickAddress accepts it as the key that takes
// the found address.
constexpr uint8_t kCtrlU = 21;
constexpr int kNameLength = 60;
constexpr int kSearchWidth = 40;
// A longer field shows "..." plus its last 40 characters, hence the display width of
// kShownAddresses + 3.
constexpr int kShownAddresses = 40;

// The search through the list: the position carries on after the last address found and wraps
// round at the end.
class AddressSearch {
 public:
  explicit AddressSearch(std::vector<AddressEntry> entries) : entries_(std::move(entries)) {}

  // The next entry whose name or other information holds search (upper-cased; an empty search
  // matches every entry). Without a match, found stays as it was.
  void Next(const std::string& search) {
    const size_t count = entries_.size();
    // At most one full round of the list is tried, so a search with no match ends after count
    // steps instead of looping, and an empty list leaves found_ unchanged.
    for (size_t step = 0; step < count; ++step) {
      // Wrap round: with three entries and next_ at 2, a miss on entry 2 goes on with entries 0
      // and 1, so repeated searches cycle through every match.
      if (next_ >= count) next_ = 0;
      // next_ moves past the entry examined, so the next call starts after the current match
      // rather than finding it again.
      const AddressEntry& entry = entries_[next_++];
      // Only the entry's fields are upper-cased here; the caller upper-cases the search text, so
      // matching ignores case.
      if (ui::UpperCaseCopy(entry.other).find(search) != std::string::npos ||
          ui::UpperCaseCopy(entry.name).find(search) != std::string::npos) {
        found_ = entry.address.substr(0, kListAddressLength);
        return;
      }
    }
  }
  const std::string& Found() const { return found_; }

 private:
  std::vector<AddressEntry> entries_;
  size_t next_ = 0;
  std::string found_;
};

// Shows the tail of the field, since addresses are appended at its end: a 50-character field shows
// "..." and its last 40 characters.
void ShowAddresses(int fieldNo, const std::string& field) {
  const int length = static_cast<int>(field.size());
  ui::ShowFieldValue(
      fieldNo,
      length > kShownAddresses ? "..." + field.substr(field.size() - kShownAddresses) : field,
      kShownAddresses + 3);
}

}  // namespace

void AddAddress(const std::string& address, const std::string& name) {
  // Each value is cut to the length its editor accepts before the form opens.
  std::string listAddress = address.substr(0, kListAddressLength);
  std::string listName = name.substr(0, kNameLength);
  std::string other = FindOtherInfo(address).substr(0, kNameLength);
  ui::WindowRecord window;
  ui::OpenWindow(window, ui::state.MidRow - 5, 3, ui::state.MidRow + 4, 78, true);
  // Numbering from 0 makes the three form lines fields 1 to 3, matching the cases of the edit
  // callback below.
  ui::state.FieldCount = 0;
  ui::NextLine();
  ui::FormLabel("OV Mail:", listAddress);
  ui::FormLabel("   Name:", listName);
  ui::FormLabel("  Other:", other);
  ui::NextLine();
  ui::MenuOption(std::string("   ") + ui::kUpDownKeys, "Move cursor");
  ui::MenuOption("   Esc", "Save address");
  ui::MenuOption("Ctrl-A", "Abort");
  int field = 3;
  const uint8_t key = ui::RunFormLoop("Address list", 3, field, [&](int f) -> uint8_t {
    switch (f) {
      case 1:
        // Only the address is edited upper-cased; name and other information keep their case.
        return ui::EditUpper(1, listAddress, kListAddressLength, ui::kFormExitKeys,
                             ui::kFormExitScanCodes);
      case 2:
        return ui::EditText(2, listName, kNameLength, ui::kFormExitKeys, ui::kFormExitScanCodes);
      default:
        return ui::EditText(3, other, kNameLength, ui::kFormExitKeys, ui::kFormExitScanCodes);
    }
  });
  // Only Esc or Ctrl-S with a non-empty address saves; Ctrl-A or an emptied address leaves the
  // list untouched, and SaveAddress is not even called.
  if ((key == ui::kEsc || key == ui::kCtrlS) && !listAddress.empty() &&
      !SaveAddress(listAddress, listName, other)) {
    ui::MessageBox("Cannot write address list file " + settings::Config.AddressFile + ".");
  }
  ui::CloseWindow(window);
}

void PickAddress(std::string& field, int maxLength) {
  // A full field cannot take even a comma, so the list is not read and no window opens.
  if (static_cast<int>(field.size()) >= maxLength) {
    ui::MessageBox("There is no room on the line to insert another address.");
    return;
  }
  std::vector<AddressEntry> entries;
  if (!ReadAddressList(settings::Config.AddressFile, entries)) {
    ui::MessageBox("Cannot open address list file " + settings::Config.AddressFile + ".");
    return;
  }
  // The caller's count is put back after OpenWindow so the picker's lines follow the caller's
  // fields: kept 4 gives fields 5, 6 and 7.
  const int kept = ui::state.FieldCount;
  ui::WindowRecord window;
  ui::OpenWindow(window, ui::state.MidRow - 5, 10, ui::state.MidRow + 4, 70, true);
  ui::state.FieldCount = kept;
  const int searchField = kept + 1, foundField = kept + 2, addressesField = kept + 3;
  ui::NextLine();
  ui::FormLabel("Search string:", "");
  ui::FormLabel("Address found:", "");
  ui::FormLabel("    Addresses:", "");
  ShowAddresses(addressesField, field);
  ui::NextLine();
  ui::MenuOption("   Esc", "Exit");
  ui::MenuOption(std::string("   ") + ui::kEnterKey, "Search for next occurance of string");
  ui::MenuOption("Ctrl-U", "Use address found");

  AddressSearch search(std::move(entries));
  std::string text;
  uint8_t key;
  // Each pass searches with the text left by the previous pass (empty at first, matching the first
  // entry), shows the result, then edits the text; Enter thus moves to the next match.
  do {
    search.Next(text);
    ui::ShowFieldValue(foundField, search.Found(), kListAddressLength);
    key =
        ui::EditScrollingText(text, kSearchWidth, searchField, {ui::kEsc, ui::kEnter, kCtrlU}, {});
    ui::UpperCase(text);
    const std::string& found = search.Found();
    // Wrapping both sides in commas matches whole addresses only, so "AB" is not taken as present
    // in "XAB,CD" and is appended.
    if (key == kCtrlU && !found.empty() &&
        ("," + field + ",").find("," + found + ",") == std::string::npos) {
      // The 1 is for the separating comma: maxLength 80, a 70-character field and a 10-character
      // address give 81, which is refused.
      if (found.size() + field.size() + 1 > static_cast<size_t>(maxLength)) {
        ui::MessageBox("Address too long to fit on line.");
      } else {
        if (!field.empty()) field += ",";
        field += found;
        ShowAddresses(addressesField, field);
      }
    }
  } while (key != ui::kEsc);
  // Restored so the caller's form keeps its own numbering after the window closes.
  ui::state.FieldCount = kept;
  ui::CloseWindow(window);
}

}  // namespace quillon::mail

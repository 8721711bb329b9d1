// The choice of form, and the forms in pop-up windows: forward and library search.
#include "mail/address_screens.h"
#include "mail/form_pieces.h"
#include "mail/item_forms.h"
#include "platform/keys.h"
#include "ui/field_editors.h"
#include "ui/form_loop.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/really_abort.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace quillon::mail {

namespace {

constexpr int kForwardFieldLength = 58;
constexpr int kKeywordsLength = 30;
constexpr int kUploaderLength = 12;
constexpr int kDaysBackLength = 2;

}  // namespace

// Picks the form by the item's kind. BoardReply leaves the switch and gets ReplyForm.
bool ItemForm(OutgoingItem& item, editor::EditorText& text) {
  switch (KindOf(item)) {
    case ItemKind::Forward:
      return ForwardForm(item);
    case ItemKind::Letter:
      return MailForm(item, text);
    case ItemKind::NewTopic:
      return TopicForm(item, text);
    case ItemKind::Upload:
      return UploadForm(item, text);
    case ItemKind::LibrarySearch:
      return SearchForm(item);
    case ItemKind::BoardReply:
      break;
  }
  return ReplyForm(item, text);
}

bool ForwardForm(OutgoingItem& item) {
  ui::WindowRecord window;
  // A nine-row window around the screen's middle row, columns 3 to 78.
  ui::OpenWindow(window, ui::state.MidRow - 4, 3, ui::state.MidRow + 4, 78, true);
  ui::NextLine();
  ui::state.FieldCount = 0;
  ui::FormLabel("Forward to:", "");
  ui::NextLine();
  ui::MenuOption("   Esc", "Abort");
  ui::MenuOption(std::string("   ") + ui::kEnterKey, "Forward letter");
  ui::MenuOption("Ctrl-L", "Address list");
  bool result = false;
  // Ctrl-L puts a picked address into the field and editing resumes. Enter makes the item an
  // active mail forward and returns true. Esc returns false without changing the item.
  for (;;) {
    // The help context is set again on each pass before the field is edited.
    ui::state.HelpTopic = "Forward";
    ui::state.HelpItem = 0;
    const uint8_t key =
        ui::EditField(item.toAddress, kForwardFieldLength, 1, {ui::kEsc, ui::kEnter, kCtrlL}, {});
    if (key == kCtrlL) {
      PickAddress(item.toAddress, kAddressFieldLength);
    } else if (key == ui::kEnter) {
      item.isForward = item.isMail = item.active = true;
      result = true;
      break;
    } else if (key == ui::kEsc) {
      break;
    }
  }
  ui::CloseWindow(window);
  return result;
}

bool SearchForm(OutgoingItem& item) {
  ui::WindowRecord window;
  ui::OpenWindow(window, ui::state.MidRow - 5, 15, ui::state.MidRow + 4, 65, true);
  // The search reuses the item's fields: toAddress holds the keywords, firstTo the uploader, and
  // ccList the days back.
  ui::FormLabel(" Keywords:", item.toAddress);
  ui::FormLabel(" Uploader:", item.firstTo);
  ui::FormLabel("Days back:", item.ccList);
  ui::NextLine();
  ui::MenuOption("   Esc", "Save");
  ui::MenuOption("Ctrl-A", "Abort");
  ui::MenuOption(std::string("   ") + ui::kUpDownKeys, "Move cursor");
  int field = 1;
  bool result = false;
  for (;;) {
    // Runs the three fields, with field kept between passes so a refused save resumes where the
    // user was.
    const uint8_t key = ui::RunFormLoop("File search", 3, field, [&](int f) -> uint8_t {
      switch (f) {
        case 1:
          return ui::EditText(1, item.toAddress, kKeywordsLength, ui::kFormExitKeys,
                              ui::kFormExitScanCodes);
        case 2:
          return ui::EditText(2, item.firstTo, kUploaderLength, ui::kFormExitKeys,
                              ui::kFormExitScanCodes);
        default:
          return ui::EditText(3, item.ccList, kDaysBackLength, ui::kFormExitKeys,
                              ui::kFormExitScanCodes);
      }
    });
    // An abort that is not confirmed goes back to the form.
    if (key == ui::kCtrlA) {
      if (ui::ReallyAbort()) break;
    } else if (item.toAddress.empty() && item.firstTo.empty()) {
      // A search without either cannot be run; on the way out of the program it is dropped.
      if (ui::state.ExitRequested) break;
      ui::MessageBox("You must specify either the Keywords or the Uploader.");
    } else {
      result = true;
      break;
    }
  }
  ui::CloseWindow(window);
  return result;
}

}  // namespace quillon::mail

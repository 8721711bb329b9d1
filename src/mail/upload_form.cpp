// The upload form: the local file, its name on the service, the library, the keywords, the
// short description and the long description.
#include "mail/form_pieces.h"
#include "mail/item_forms.h"
#include "platform/keys.h"
#include "ui/field_editors.h"
#include "ui/help_lines.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/really_abort.h"
#include "ui/screen.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

namespace scan = platform::scan;

constexpr int kFieldCount = 7;
constexpr int kPathWidth = 50;
constexpr int kServiceNameLength = 24;
constexpr int kKeywordLength = 50;
constexpr int kShortDescriptionLength = 36;

struct FieldHelp {
  const char* up;
  const char* down;
};
constexpr FieldHelp kHelp[] = {
    {"Edit Long description", "Edit Name for Orvia"},
    {"Edit file name", "Edit library number"},
    {"Edit Name for Orvia", "Edit Keywords"},
    {"Edit library number", "Edit More keywords"},
    {"Edit Keywords", "Edit Short description"},
    {"Edit More keywords", "Edit Long description"},
};

void UploadHelp(int field) {
  ui::BeginBottomHelp(2);
  ui::BottomHelpItem("   Esc", "Save");
  ui::BottomHelpItem("Ctrl-A", "Abort");
  // Only fields 1 to 6 have entries in kHelp, indexed field - 1. Field 7, the long description,
  // shows the Ctrl-E line instead.
  if (field < kFieldCount) {
    ui::BottomHelpItem("\x18", kHelp[field - 1].up);
    ui::BottomHelpItem("\x19", kHelp[field - 1].down);
    if (field == 3) ui::BottomHelpItem("?", "Show library names");
  } else {
    ui::BottomHelpItem("Ctrl-E", "Edit file name etc.");
  }
  // The help topic and item are set again on each pass, so the help shown always matches the field
  // being edited.
  ui::state.HelpTopic = "File upload";
  ui::state.HelpItem = field;
}

}  // namespace

// Fields 1 to 6 are line editors and field 7 is the long-description editor. Each editor returns
// the key that ended it, and the loop below turns that key into the next field or into the result.
// The result is true on Esc or Ctrl-S and false only after a confirmed abort.
bool UploadForm(OutgoingItem& item, editor::EditorText& text) {
  ui::ClearScreenWithBanner();
  ui::state.FieldCount = 0;
  ui::state.LeftMargin = 5;
  ui::NextLine();
  ui::NextLine();
  ui::FormLabel("   File to upload:", item.fileName);
  ui::FormLabel("   Name for Orvia:", item.subject);
  ui::FormLabel(" Software library:", ui::IntToText(item.category));
  ui::FormLabel("         Keywords:", item.toAddress);
  ui::FormLabel("    More keywords:", item.firstTo);
  ui::FormLabel("Short description:", item.ccList);
  // The long-description window starts two rows below the last label and ends three rows above the
  // screen's bottom, which leaves room for the help lines.
  const int r = ui::ScreenCursorRow();
  FrameEditWindow(text, r + 2, ui::state.ScreenRows - 3);

  // '?' also ends the library field. No branch below moves on that key, so the loop comes back to
  // field 3.
  const ui::KeySet libraryKeys{ui::kCtrlA, ui::kEnter, ui::kCtrlS, ui::kEsc, '?'};
  int field = 1;
  for (;;) {
    UploadHelp(field);
    uint8_t key;
    switch (field) {
      case 1:
        key = ui::EditPath(1, item.fileName, kPathWidth, ui::kFormExitKeys, ui::kFormExitScanCodes,
                           kAddressFieldLength);
        break;
      case 2:
        key = ui::EditText(2, item.subject, kServiceNameLength, ui::kFormExitKeys,
                           ui::kFormExitScanCodes);
        break;
      case 3: {
        // The library number is held as int16_t but edited as an unsigned word, and the same bits
        // are cast back after editing.
        uint16_t library = static_cast<uint16_t>(item.category);
        key = ui::EditWord(3, library, libraryKeys, ui::kFormExitScanCodes);
        item.category = static_cast<int16_t>(library);
        break;
      }
      case 4:
        key = ui::EditText(4, item.toAddress, kKeywordLength, ui::kFormExitKeys,
                           ui::kFormExitScanCodes);
        break;
      case 5:
        key = ui::EditText(5, item.firstTo, kKeywordLength, ui::kFormExitKeys,
                           ui::kFormExitScanCodes);
        break;
      case 6:
        key = ui::EditText(6, item.ccList, kShortDescriptionLength, ui::kFormExitKeys,
                           ui::kFormExitScanCodes);
        break;
      default:
        key = editor::Edit(text, editor::MakeKeySet({ui::kEsc, ui::kCtrlS, ui::kCtrlA, kCtrlE}), {},
                           FormEditProcs());
    }
    if (key == ui::kEsc || key == ui::kCtrlS) {
      // The service takes only the description's first lines: more are refused, not dropped.
      if (!ui::state.ExitRequested &&
          TooManyLines(text, kLongDescriptionLines, "long description")) {
        field = kFieldCount;
        continue;
      }
      return true;
    }
    if (key == ui::kCtrlA) {
      // If the abort is not confirmed, field stays the same and that editor is entered again.
      if (ui::ReallyAbort()) return false;
    } else if (key == kCtrlE) {
      // Ctrl-E, offered only from the editor, jumps back to the first field.
      field = 1;
    } else if (key == scan::kUp) {
      // Up from field 1 wraps to field 7. Down or Enter from field 7 wraps to field 1. Any other
      // key leaves field unchanged.
      field = field > 1 ? field - 1 : kFieldCount;
    } else if (key == scan::kDown || key == ui::kEnter) {
      field = field < kFieldCount ? field + 1 : 1;
    }
  }
}

}  // namespace quillon::mail

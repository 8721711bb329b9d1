// The letter form and the board reply form, between which Ctrl-P turns an item private or
// public.
#include "board/topic_list.h"
#include "mail/address_screens.h"
#include "mail/form_pieces.h"
#include "mail/item_forms.h"
#include "platform/keys.h"
#include "ui/colours.h"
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

// Switched means Ctrl-P turned the item between letter and reply. RunLetterOrReply then opens the
// other form over the same item and text.
enum class FormEnd { Saved, Abandoned, Switched };

constexpr int kTextField = 5;
constexpr const char* kUp = "\x18";
constexpr const char* kDown = "\x19";

std::string TopicName(const OutgoingItem& item) {
  return board::FindTopic(item.category, item.topic).name;
}

// The part of a path after its last backslash or colon.
std::string FileNamePart(const std::string& path) {
  // For example, C:\UP\NOTE.TXT gives NOTE.TXT. A path containing neither character is returned
  // whole.
  const size_t cut = path.find_last_of(":\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Fields 1 to 4 are To, cc, Subject and Path, and any other number means the text. Items that can
// only be mail get no Ctrl-P entry and no blank entry. The field number is also stored as the help
// item.
void LetterHelp(const OutgoingItem& item, int field) {
  ui::BeginBottomHelp(2);
  ui::BottomHelpItem("   Esc", "Save");
  ui::BottomHelpItem("Ctrl-A", "Abort");
  if (!item.mailOnly) {
    ui::BottomHelpItem("Ctrl-P", "Public");
    ui::BottomHelpItem("", "");
  }
  switch (field) {
    case 1:
      ui::BottomHelpItem(kUp, "Edit letter text");
      ui::BottomHelpItem(kDown, "Edit \"cc\"");
      ui::BottomHelpItem("Ctrl-L", "Address list");
      break;
    case 2:
      ui::BottomHelpItem(kUp, "Edit \"To\"");
      ui::BottomHelpItem(kDown, "Edit \"Sub\"");
      ui::BottomHelpItem("Ctrl-L", "Address list");
      break;
    case 3:
      ui::BottomHelpItem(kUp, "Edit \"cc\"");
      ui::BottomHelpItem(kDown, item.mailOnly ? "Edit \"Path\"" : "Edit letter text");
      break;
    case 4:
      ui::BottomHelpItem(kUp, "Edit \"Sub\"");
      ui::BottomHelpItem(kDown, "Edit letter text");
      break;
    default:
      ui::BottomHelpItem("Ctrl-E", "Edit header info above");
  }
  ui::state.HelpTopic = "Edit mail";
  ui::state.HelpItem = field;
}

FormEnd RunMailForm(OutgoingItem& item, editor::EditorText& text) {
  ui::ClearScreenWithBanner();
  ui::state.FieldCount = 0;
  if (MessageInView()) DrawQuoteWindow();
  ui::state.LeftMargin = 5;
  ui::NextLine();
  ui::FormLabel("To:", item.toAddress);
  ui::FormLabel("cc:", item.ccList);
  ui::FormLabel("Subject or file:", item.subject);
  // Only mailOnly items get the Path label, so for them the edit window starts one row lower.
  if (item.mailOnly) ui::FormLabel("Path\\File:", item.fileName);
  const int r = ui::ScreenCursorRow();
  // The edit window runs from the row below the last label down to ScreenRows - 3.
  FrameEditWindow(text, r + 1, ui::state.ScreenRows - 3);

  // Ctrl-L, the address list, is returned only from the To and cc fields.
  const ui::KeySet addressKeys{ui::kEsc, ui::kCtrlS, ui::kCtrlA, ui::kEnter, kCtrlP, kCtrlL};
  const ui::KeySet otherKeys{ui::kEsc, ui::kCtrlS, ui::kCtrlA, ui::kEnter, kCtrlP};
  const ui::KeySet scans{scan::kUp, scan::kDown, scan::F(5), scan::F(6), scan::F(9)};
  // The form starts in To when it is empty, otherwise in Subject when that is empty, otherwise in
  // the text.
  int field = item.toAddress.empty() ? 1 : item.subject.empty() ? 3 : kTextField;
  uint8_t key = 0;
  for (;;) {
    if (field == 4 && !item.mailOnly) {
      // No path field: the key that led here goes on past it.
      field = key == scan::kUp ? 3 : kTextField;
      continue;
    }
    LetterHelp(item, field);
    switch (field) {
      case 1:
        key = ui::EditField(item.toAddress, kAddressFieldLength, 1, addressKeys, scans);
        break;
      case 2:
        key = ui::EditField(item.ccList, kAddressFieldLength, 2, addressKeys, scans);
        break;
      case 3:
        key = ui::EditField(item.subject, kSubjectLength, 3, otherKeys, scans);
        break;
      case 4: {
        // A path typed into an empty Path field sets the subject to the path's file-name part, cut
        // to kSubjectLength, and the subject field on screen is redrawn. Editing a path that was
        // already there leaves the subject as it is.
        const bool wasEmpty = item.fileName.empty();
        key = ui::EditField(item.fileName, kAddressFieldLength, 4, otherKeys, scans);
        if (wasEmpty && !item.fileName.empty()) {
          item.subject = FileNamePart(item.fileName).substr(0, kSubjectLength);
          ui::ShowFieldValue(3, item.subject, kSubjectLength);
        }
        break;
      }
      default:
        // Up and Down are not among the text's keys, so from the text only Ctrl-E returns to the
        // header fields.
        key = editor::Edit(text,
                           editor::MakeKeySet({ui::kEsc, ui::kCtrlS, ui::kCtrlA, kCtrlE, kCtrlP}),
                           QuoteScrollKeys(), FormEditProcs());
    }
    // Esc and Ctrl-S both save.
    if (key == ui::kEsc || key == ui::kCtrlS) return FormEnd::Saved;
    if (key == scan::kUp) {
      // Up from To wraps to the text, and Down or Enter from the text wraps to To. Example: from
      // field 3 of an item that is not mailOnly, Down gives 4, and the test at the top of the loop
      // turns that into the text.
      field = field > 1 ? field - 1 : kTextField;
    } else if (key == scan::kDown || key == ui::kEnter) {
      field = field < kTextField ? field + 1 : 1;
    } else if (key == ui::kCtrlA) {
      // If the user refuses the abort, the form stays in the same field.
      if (ui::ReallyAbort()) return FormEnd::Abandoned;
    } else if (key == kCtrlE) {
      field = 1;
    } else if (key == kCtrlP) {
      // Ctrl-P is ignored for mailOnly items, which cannot become replies.
      if (!item.mailOnly) {
        item.isMail = false;
        return FormEnd::Switched;
      }
    } else if (key == kCtrlL) {
      // PickAddress fills To when the key came from field 1 and cc otherwise, which here can only
      // be field 2.
      PickAddress(field == 1 ? item.toAddress : item.ccList, kAddressFieldLength);
    } else {
      // Anything left is F5, F6 or F9 from the scans, and ScrollQuoteWindow ignores any other key.
      ScrollQuoteWindow(key);
    }
  }
}

FormEnd RunReplyForm(OutgoingItem& item, editor::EditorText& text) {
  ui::ClearScreenWithBanner();
  if (MessageInView()) DrawQuoteWindow();
  const int r = ui::ScreenCursorRow();
  // The reply form has no header fields. The topic name is written on the row above the edit
  // window, which ends two rows above the screen bottom.
  FrameEditWindow(text, r + 2, ui::state.ScreenRows - 2);
  ui::WriteAt(r + 1, 7, ui::Colour(ui::kTitleColour), " " + TopicName(item) + " ");
  ui::BeginBottomHelp(1);
  ui::BottomHelpItem("   Esc", "Save");
  ui::BottomHelpItem("Ctrl-A", "Abort");
  ui::BottomHelpItem("Ctrl-P", "Private");
  for (;;) {
    ui::state.HelpTopic = "Edit reply";
    ui::state.HelpItem = 0;
    const uint8_t key = editor::Edit(text, editor::MakeKeySet({ui::kEsc, ui::kCtrlA, kCtrlP}),
                                     QuoteScrollKeys(), FormEditProcs());
    if (key == ui::kEsc) return FormEnd::Saved;
    if (key == ui::kCtrlA) {
      if (ui::ReallyAbort()) return FormEnd::Abandoned;
    } else if (key == kCtrlP) {
      // Turning a reply into a letter takes the topic name, cut to kSubjectLength, as the subject.
      // The text is kept.
      item.isMail = true;
      item.subject = TopicName(item).substr(0, kSubjectLength);
      return FormEnd::Switched;
    } else {
      ScrollQuoteWindow(key);
    }
  }
}

// Runs the form the item's isMail selects, and the other one after each Ctrl-P.
bool RunLetterOrReply(OutgoingItem& item, editor::EditorText& text) {
  for (;;) {
    // Saved gives true and Abandoned gives false. Each Switched runs the loop again, with isMail
    // already flipped by the form that returned.
    const FormEnd end = item.isMail ? RunMailForm(item, text) : RunReplyForm(item, text);
    if (end != FormEnd::Switched) return end == FormEnd::Saved;
  }
}

}  // namespace

bool MailForm(OutgoingItem& item, editor::EditorText& text) {
  // isMail is set first so the letter form opens first. ReplyForm below does the reverse.
  item.isMail = true;
  return RunLetterOrReply(item, text);
}

bool ReplyForm(OutgoingItem& item, editor::EditorText& text) {
  item.isMail = false;
  return RunLetterOrReply(item, text);
}

}  // namespace quillon::mail

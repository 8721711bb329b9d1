// The new topic form: the topic's name, its header and its first message, the two texts in
// windows of their own and stored as one, split by the split-marker line.
#include "mail/form_pieces.h"
#include "mail/item_forms.h"
#include "platform/keys.h"
#include "ui/field_editors.h"
#include "ui/help_lines.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/really_abort.h"
#include "ui/screen.h"

namespace quillon::mail {
namespace {

namespace scan = platform::scan;

// Field 1 is the topic name, field 2 the header window, and field 3 the first message. The help's
// item number is the field.
void TopicHelp(int field) {
  ui::BeginBottomHelp(2);
  ui::BottomHelpItem("   Esc", "Save");
  ui::BottomHelpItem("Ctrl-A", "Abort");
  if (field == 1) {
    ui::BottomHelpItem("\x19", "Edit topic header");
    ui::BottomHelpItem("\x18", "Edit first message");
  } else {
    ui::BottomHelpItem("Ctrl-E", "Edit topic name");
    ui::BottomHelpItem("Ctrl-W", "Switch windows");
  }
  ui::state.HelpTopic = "Edit new topic";
  ui::state.HelpItem = field;
}

}  // namespace

bool TopicForm(OutgoingItem& item, editor::EditorText& text) {
  ui::ClearScreenWithBanner();
  ui::state.FieldCount = 0;
  // The quote window appears only when a message is in view.
  if (MessageInView()) DrawQuoteWindow();
  ui::state.LeftMargin = 5;
  ui::NextLine();
  ui::FormLabel("Topic name:", item.topicName);
  // The header window takes the three rows below the name's row. The message window runs from r +
  // 6 to three rows above the screen's bottom.
  const int r = ui::ScreenCursorRow();
  editor::EditorText header;
  // SplitText moves the header part of the stored text into header, leaving the first message in
  // text.
  editor::SplitText(text, header);
  FrameEditWindow(header, r + 1, r + 3);
  FrameEditWindow(text, r + 6, ui::state.ScreenRows - 3);

  const editor::KeySet textKeys =
      editor::MakeKeySet({ui::kEsc, ui::kCtrlS, ui::kCtrlA, kCtrlE, kCtrlW});
  int field = 1;
  bool saved = false;
  for (;;) {
    TopicHelp(field);
    uint8_t key;
    if (field == 1) {
      key = ui::EditText(1, item.topicName, kTopicNameFieldLength, ui::kFormExitKeys,
                         ui::kFormExitScanCodes);
    } else {
      // Field 2 edits the header and field 3 the first message.
      key = editor::Edit(field == 2 ? header : text, textKeys, {}, FormEditProcs());
    }
    if (key == ui::kEsc || key == ui::kCtrlS) {
      // The service takes only the header's first lines: more are refused, not dropped.
      if (!ui::state.ExitRequested && TooManyLines(header, kTopicHeaderLines, "topic header")) {
        // Sends the user back to the header window to shorten it. While the program is exiting,
        // the save goes ahead unchecked.
        field = 2;
        continue;
      }
      saved = true;
      break;
    }
    if (key == ui::kCtrlA) {
      if (ui::ReallyAbort()) break;
    } else if (key == kCtrlE) {
      field = 1;
    } else if (key == kCtrlW && field != 1) {
      // Swaps 2 and 3. Ctrl-W from the name field is ignored.
      field = 5 - field;
    } else if (key == scan::kUp && field == 1) {
      // Up from the name goes to the first message, and Down or Enter goes to the header.
      field = 3;
    } else if ((key == scan::kDown || key == ui::kEnter) && field == 1) {
      field = 2;
    }
  }
  // Runs after a save or an abort alike, so text again holds both parts split by the marker line.
  editor::JoinText(text, header);
  return saved;
}

}  // namespace quillon::mail

// The marking screen's keys that ask for something: the date, author and range marks, the reply
// to a topic, and the search for a topic by its name.
#include <algorithm>
#include <string>

#include "board/topic_list.h"
#include "board/topic_mark_screen.h"
#include "board/topic_mark_texts.h"
#include "mail/mail_state.h"
#include "mail/outgoing_items.h"
#include "ui/colours.h"
#include "ui/field_editors.h"
#include "ui/help_lines.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/text_utils.h"
#include "ui/windows.h"

namespace quillon::board {
namespace {

// The mark field's column and width must match those that TopicMarkScreen draws, so that the edit
// lands over the shown mark.
constexpr int kMarkColumn = 60;
constexpr int kMarkWidth = 21;
constexpr int kHelpRows = 6;
constexpr int kSearchLength = 39;

}  // namespace

// Makes the mark field the only form field and returns the key that ended the edit, Esc or Enter;
// the text is edited in place.
uint8_t TopicMarkScreen::EditMarkField(int column, std::string& text, int length) {
  ui::state.FieldCount = 1;
  // The screen row is the cursor row plus 3: table row 1 is screen row 4.
  ui::state.FieldPositions[1] = {column, static_cast<int>(C) + 3};
  uint8_t key = 0;
  while (key == 0) key = ui::EditText(1, text, length, ui::KeySet{ui::kEsc, ui::kEnter}, {});
  return key;
}

void TopicMarkScreen::DateKey() {
  const int32_t n = Current();
  if (n < 1 || n > N || IsCategoryStart(n)) return;
  const std::string& mark = Record(n).mark;
  // A date mark drops its three-letter prefix to become the default text; other marks start from
  // the last date accepted in this run.
  std::string text = mark.starts_with("D") ? mark.substr(3) : lastDate_;
  ui::WriteAt(static_cast<int>(C) + 3, kMarkColumn, ui::Colour(ui::kFormValueColour),
              ui::PadRight(kDatePrefix, kMarkWidth));
  ui::BeginBottomHelp(kHelpRows);
  ui::BottomHelpItem("Esc", "Abort");
  ui::BottomHelpItem(ui::kEnterKey, "Accept date");
  ui::BottomHelpItem("<", "Read msgs before date");
  ui::BottomHelpItem("=", "Read msgs on date");
  ui::BottomHelpItem(">", "Read msgs after date");
  ui::BottomHelpItem("", "");
  ui::BottomHelpItem("YYMMDD", "Date");
  ui::BottomHelpItem("", "");
  ui::BottomHelpItem("DAT<870301", "Read msgs before March 1, 1987");
  ui::BottomHelpItem("DAT=860128", "Read msgs on January 28, 1986");
  ui::BottomHelpItem("DAT>871231", "Read msgs after December 31, 1987");
  ui::state.HelpTopic = "DAT mark";
  ui::state.HelpItem = 0;
  // The condition is typed after the "DAT" it completes.
  const uint8_t key = EditMarkField(kMarkColumn + 3, text, kDateConditionLength);
  // An invalid condition or Esc leaves the mark as it was; the row is redrawn either way, to clear
  // the prefix written over it.
  if (key == ui::kEnter && ValidDateCondition(text)) {
    SetMark(kDatePrefix + text);
    // Remembered so that the next DateKey on another topic offers the same condition.
    lastDate_ = text;
  }
  DrawRow(C);
  DrawBottomHelp();
}

void TopicMarkScreen::AuthorKey() {
  const int32_t n = Current();
  if (n < 1 || n > N || IsCategoryStart(n)) return;
  const std::string& mark = Record(n).mark;
  // An author mark drops its four-character prefix; the typing starts four columns in, after the
  // prefix drawn there.
  std::string text = mark.starts_with("AUT") ? mark.substr(4) : "";
  ui::WriteAt(static_cast<int>(C) + 3, kMarkColumn, ui::Colour(ui::kFormValueColour),
              ui::PadRight(kAuthorPrefix, kMarkWidth));
  ui::BeginBottomHelp(kHelpRows);
  ui::BottomHelpItem("Esc", "Abort");
  ui::BottomHelpItem(ui::kEnterKey, "Accept address");
  ui::BottomHelpItem("", "");
  ui::BottomHelpItem("AUT=G.HOLLIS", "Read messages by G.HOLLIS");
  ui::BottomHelpItem("AUT=K", "Read messages by any address starting with K");
  ui::BottomHelpItem("", "");
  ui::state.HelpTopic = "AUT mark";
  ui::state.HelpItem = 0;
  const uint8_t key = EditMarkField(kMarkColumn + 4, text, kAuthorLength);
  // An empty address sets no mark, so Enter on an empty field works like Esc.
  if (key == ui::kEnter && !text.empty()) SetMark(kAuthorPrefix + text);
  DrawRow(C);
  DrawBottomHelp();
}

void TopicMarkScreen::RangeKey() {
  const int32_t n = Current();
  if (n < 1 || n > N || IsCategoryStart(n)) return;
  const std::string& mark = Record(n).mark;
  // Only a mark that begins with a digit 1 to 9 is taken to be a range and offered for editing.
  std::string text = !mark.empty() && mark[0] >= '1' && mark[0] <= '9' ? mark : "";
  ui::WriteAt(static_cast<int>(C) + 3, kMarkColumn, ui::Colour(ui::kFormValueColour),
              std::string(kMarkWidth, ' '));
  ui::BeginBottomHelp(kHelpRows);
  ui::BottomHelpItem("Esc", "Abort");
  ui::BottomHelpItem(ui::kEnterKey, "Accept range");
  ui::BottomHelpItem("", "");
  ui::BottomHelpItem("#", "Read single message");
  ui::BottomHelpItem("#-#", "Read range of messages");
  ui::BottomHelpItem("", "");
  ui::BottomHelpItem("37", "Read message 37 only");
  ui::BottomHelpItem("41-59", "Read messages 41-59");
  ui::BottomHelpItem("100-9", "Read messages 100-109");
  ui::state.HelpTopic = "Range mark";
  ui::state.HelpItem = 0;
  const uint8_t key = EditMarkField(kMarkColumn, text, kRangeLength);
  std::string range;
  // RangeMark turns the typed text into the mark to store; text it rejects leaves the mark
  // unchanged.
  if (key == ui::kEnter && RangeMark(text, range)) SetMark(range);
  DrawRow(C);
  DrawBottomHelp();
}

void TopicMarkScreen::Reply() {
  const int32_t n = Current();
  if (n < 1 || n > N || IsCategoryStart(n)) return;
  const TopicMarkRecord mark = Record(n);
  // The closed flag comes from the loaded topic list; a topic missing there gives an empty record,
  // whose flag is 0, so the reply goes ahead.
  if (FindTopic(mark.category, mark.topic).closed != 0) {
    ui::MessageBox("Category " + ui::IntToText(mark.category) + " Topic " +
                   ui::IntToText(mark.topic) + " is closed.");
    return;
  }
  // The screen is saved around the composition form and restored after it, so the table need not
  // be drawn again.
  ui::ScreenBuffer saved;
  ui::SaveScreen(saved);
  // A reply from here answers no message: the form must not quote the one the reader showed
  // last, whose message base is closed by now.
  mail::state.CurrentMessageStart = 0;
  mail::state.CurrentMessageEnd = 0;
  // The item is addressed to the marked topic's category and topic, narrowed to 16 bits.
  mail::NewItem(false, false, static_cast<int16_t>(mark.category), static_cast<int16_t>(mark.topic),
                false);
  ui::RestoreScreen(saved);
}

void TopicMarkScreen::AskSearch() {
  ui::WindowRecord window;
  const int mid = ui::state.MidRow;
  ui::OpenWindow(window, mid - 3, 5, mid + 3, 75, true);
  ui::NextLine();
  std::string text = searchText_;
  ui::FormLabel("Search string:", text);
  ui::NextLine();
  ui::MenuOption("Esc", "Exit without searching");
  ui::MenuOption("Ctrl-S", "Begin search");
  ui::state.HelpTopic = "Marking topics";
  ui::state.HelpItem = 0;
  uint8_t key = 0;
  while (key == 0) {
    key = ui::EditText(1, text, kSearchLength,
                       ui::KeySet{ui::kEsc, ui::kCtrlA, ui::kCtrlS, ui::kEnter}, {});
  }
  ui::CloseWindow(window);
  // Esc and Ctrl-A leave without searching and keep the earlier search text; Ctrl-S and Enter
  // store the text and search.
  if (key != ui::kCtrlS && key != ui::kEnter) return;
  searchText_ = text;
  Search();
}

void TopicMarkScreen::Search() {
  const int32_t start = Current();
  if (start < 1 || start > N) return;
  const std::string wanted = ui::UpperCaseCopy(searchText_);
  // From the record after the current one round to the current one itself.
  int32_t n = start;
  do {
    // Wraps round: with N = 10, record 10 is followed by 1, so the whole list is tried and the
    // current record comes last.
    n = n % N + 1;
    // continue in a do-while goes to the condition, so the wrap test still runs for a skipped
    // record.
    if (IsCategoryStart(n)) continue;
    const TopicMarkRecord& mark = Record(n);
    if (ui::UpperCaseCopy(FindTopic(mark.category, mark.topic).name).find(wanted) ==
        std::string::npos)
      continue;
    // A match already on screen only moves the cursor; otherwise the match is placed about half a
    // screen down, for example R = 14 and n = 30 give T = 23 and C = 7.
    if (n > T && n <= T + R) {
      C = n - T;
    } else {
      T = std::max(n - R / 2, int32_t{0});
      C = n - T;
      DrawAll();
    }
    return;
  } while (n != start);
}

}  // namespace quillon::board

/*
 * Shows the topic mark file as a scrolling table and lets the user mark topics. The file holds one
 * row for each category start (topic 0), followed by that category's topic rows. Open reads all
 * the records into memory, keeps the file open for reading and writing, and loads the topic list
 * that supplies names and closed flags. Run handles the keys. Each mark is written to its record
 * in the file at once. Close reads the file again, copies the ignore and read-new marks into the
 * topic list as usual marks, saves that list, and sets the GuildHouse's topics-marked flag.
 * MarkTopics calls Open, Run and Close in that order, and calls Run and Close only when Open
 * succeeds.
 */
#include "board/topic_mark_screen.h"

#include <algorithm>

#include "board/damaged_file_notice.h"
#include "board/new_message_summary.h"
#include "board/topic_list.h"
#include "board/topic_mark_texts.h"
#include "board/topic_marks.h"
#include "settings/guildhouse_table.h"
#include "ui/colours.h"
#include "ui/field_editors.h"
#include "ui/get_key.h"
#include "ui/help_lines.h"
#include "ui/list_cursor.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/text_utils.h"
#include "ui/windows.h"

namespace quillon::board {
namespace {

namespace dos = platform::dos;

// Table row r is drawn on screen row r + 3, below the headings on row 3.
constexpr int kFirstTableRow = 4;
constexpr int kMarkColumn = 60;
constexpr int kMarkWidth = 21;
constexpr int kHelpRows = 6;

// The text right-aligned in width columns; a longer number is shown whole.
std::string RightAligned(const std::string& text, int width) {
  // Pads on the left only when the text is shorter than the width.
  return text.size() >= static_cast<size_t>(width) ? text : ui::PadLeft(text, width);
}

// "Category k: name", centred on the line between dots.
std::string CategoryLine(int category) {
  std::string text = "Category " + ui::IntToText(category);
  // Only a category of 1 to 30 has a name slot; any other number shows just "Category k".
  if (IsCategoryNumber(category))
    text += ": " + topics.CategoryNames[static_cast<size_t>(category)];
  text = text.substr(0, 80);
  const size_t free = 80 - text.size();
  // The odd column of padding goes to the right: a 21-character text leaves 59, giving 29 dots
  // before and 30 after.
  return std::string(free / 2, '\xFA') + text + std::string((free + 1) / 2, '\xFA');
}

// The topic's columns: name, number, closed, the new-message count when there is one.
std::string TopicLine(const TopicMarkRecord& mark) {
  const TopicRecord topic = FindTopic(mark.category, mark.topic);
  std::string line = ui::PadLeft(topic.name, static_cast<int>(kTopicNameLength)) + "  " +
                     RightAligned(ui::IntToText(mark.topic), 3) + "  " +
                     (topic.closed != 0 ? "Closed " : std::string(7, ' '));
  // Only a count above zero is shown; any other value, after the cast to 16 bits, leaves seven
  // blanks, so the mark column stays aligned.
  const int16_t count = static_cast<int16_t>(mark.newCount);
  line += count > 0 ? RightAligned(ui::IntToText(count), 4) + "   " : std::string(7, ' ');
  return line;
}

// The usual marks of the topic list follow the marks that ignore a topic or read its new
// messages; every other mark leaves them.
void TakeUsualMarks(const std::vector<TopicMarkRecord>& marks) {
  std::vector<TopicRecord>& table = topics.TopicTable;
  // The marks come in the table's ascending order, so each search resumes at the last match
  // instead of restarting. A topic that is not found is scanned for to the end and leaves from
  // unchanged.
  size_t from = 0;
  for (const TopicMarkRecord& mark : marks) {
    if (mark.topic == 0 || mark.mark.empty()) continue;
    const char letter = mark.mark[0];
    // Only a mark whose first letter equals kUsuallyIgnored or kUsuallyReadNew is copied; a topic
    // marked any other way keeps its earlier usual mark.
    if (letter != kUsuallyIgnored && letter != kUsuallyReadNew) continue;
    for (size_t i = from; i < table.size(); ++i) {
      if (SameTopic(table[i], mark.category, mark.topic)) {
        table[i].usualMark = letter;
        from = i;
        break;
      }
    }
  }
}

}  // namespace

bool TopicMarkScreen::Open() {
  const std::string name = TopicMarkFileName();
  // Any damage is reported before the file is opened, with false passed as the carrier flag.
  ShowDamagedFile(name, CheckTopicMarkFile(), false);
  std::string bytes;
  if (file_.Open(name, dos::DosFile::Access::ReadWrite) != dos::kOk ||
      dos::ReadWholeFile(file_, bytes) != dos::kOk) {
    file_.Close();
    ui::MessageBox("Topic mark file not found.");
    return false;
  }
  records_ = DecodeTopicMarks(bytes);
  N = static_cast<int32_t>(records_.size());
  // A file with no records is deleted, so the next marking starts from nothing.
  if (N == 0) {
    file_.Close();
    dos::DeleteFile(name);
    ui::MessageBox("There are no topics to be marked.");
    return false;
  }
  LoadTopicList();
  ui::EnterLongScreen();
  // For example, 25 screen rows give R = 15, table rows 4 to 18, and the frame line on row 19.
  R = std::max(ui::state.ScreenRows - 10, 1);
  T = 0;
  C = std::min(2, N);  // the first topic after the first category's start
  searchText_.clear();
  lastDate_.clear();
  return true;
}

void TopicMarkScreen::Run() {
  DrawScreen();
  for (;;) {
    ui::state.HelpTopic = "Marking topics";
    ui::state.HelpItem = 0;
    PlaceCursor();
    const uint8_t key = ui::UpperCaseKey(ui::GetKey());
    if (key == ui::kEsc) return;
    if (key == 0) {
      // A zero key is followed by an extended code, which goes with the screen itself to
      // MoveListCursor.
      ui::MoveListCursor(ui::ReadKeyCode(), *this);
      continue;
    }
    switch (key) {
      case '9':  // Shift-PgUp on the keypad
        PreviousCategory();
        break;
      case '3':  // Shift-PgDn
        NextCategory();
        break;
      case 'K':
        SetMark(kKeepMark);
        // The simple marks move the cursor down after setting; date, author and range stay on the
        // row.
        Down();
        break;
      case 'I':
        SetMark(kIgnoreMark);
        Down();
        break;
      case 'P':
        SetMark(kIgnorePermanentMark);
        Down();
        break;
      case 'N':
        SetMark(kNewMark);
        Down();
        break;
      case 'A':
        SetMark(kAllMark);
        Down();
        break;
      case 'L':
        SetMark(kLastMark);
        Down();
        break;
      case 'D':
        DateKey();
        break;
      case 'U':
        AuthorKey();
        break;
      case '#':
        RangeKey();
        break;
      case 'R':
        Reply();
        break;
      case 'S':
        AskSearch();
        break;
      case ui::kCtrlS:
        Search();
        break;
      default:
        break;
    }
  }
}

void TopicMarkScreen::Close() {
  // The file as it now stands; what this run wrote is in memory too.
  std::string bytes;
  if (file_.Seek(0) == dos::kOk && dos::ReadWholeFile(file_, bytes) == dos::kOk)
    records_ = DecodeTopicMarks(bytes);
  file_.Close();
  // Category start rows (topic 0) never count, so only a topic marked other than keep sets the
  // flag.
  const bool marked = std::any_of(records_.begin(), records_.end(), [](const TopicMarkRecord& r) {
    return r.topic != 0 && r.mark != kKeepMark;
  });
  TakeUsualMarks(records_);
  // SaveTopicList writes the usual marks back only when the list is loaded; it ignores its errors.
  SaveTopicList();
  settings::CurrentEntry().ActivityFlags[settings::kTopicsMarkedFlag] = marked;
  ui::LeaveLongScreen();
}

void TopicMarkScreen::DrawScreen() {
  ui::ClearScreenWithBanner();
  const uint8_t heading = ui::Colour(ui::kHeadingColour);
  ui::WriteAt(3, 30, heading, "Topic name");
  ui::WriteAt(3, 42, heading, "Top");
  ui::WriteAt(3, 47, heading, "Closed");
  ui::WriteAt(3, 54, heading, "Msgs");
  ui::WriteAt(3, 60, heading, "Mark");
  ui::WriteAt(ui::state.ScreenRows - 6, 1, ui::Colour(ui::kFrameColour), std::string(80, '\xC4'));
  DrawBottomHelp();
  DrawAll();
}

void TopicMarkScreen::DrawBottomHelp() {
  ui::BeginBottomHelp(kHelpRows);
  ui::BottomHelpItem("Esc", "Exit");
  ui::BottomHelpItem(ui::kUpDownKeys, "Move one line");
  ui::BottomHelpItem("PgUp/PgDn", "Move one screen");
  ui::BottomHelpItem("Shift-PgUp/Dn", "Move one category");
  ui::BottomHelpItem("Ctrl-PgUp/Dn", "Move to top/bottom");
  ui::BottomHelpItem("", "");
  ui::BottomHelpItem("K", "Keep msgs");
  ui::BottomHelpItem("I", "IGNore msgs");
  ui::BottomHelpItem("P", "Ignore PERmanent");
  ui::BottomHelpItem("N", "Read NEW msgs");
  ui::BottomHelpItem("A", "Read ALL msgs");
  ui::BottomHelpItem("L", "Read LAST msg");
  ui::BottomHelpItem("D", "Read DAT=<>");
  ui::BottomHelpItem("U", "Read AUT=");
  ui::BottomHelpItem("#", "Read #-#");
  ui::BottomHelpItem("R", "Reply to topic");
  ui::BottomHelpItem("S", "Search for topic");
}

void TopicMarkScreen::DrawAll() {
  for (int32_t r = 1; r <= R; ++r) DrawRow(r);
}

void TopicMarkScreen::DrawRow(int32_t r) {
  const int32_t n = T + r;
  const int row = static_cast<int>(r) + kFirstTableRow - 1;
  // Rows past the last record are blanked, so that a short list or a scroll leaves no old text
  // behind.
  if (n < 1 || n > N) {
    ui::WriteAt(row, 1, ui::Colour(ui::kNormalColour), std::string(80, ' '));
    return;
  }
  const TopicMarkRecord& mark = Record(n);
  if (mark.topic == 0) {
    ui::WriteAt(row, 1, ui::Colour(ui::kLabelColour), CategoryLine(mark.category));
    return;
  }
  ui::WriteAt(row, 1, ui::Colour(ui::kListColour), TopicLine(mark));
  ui::WriteAt(row, kMarkColumn, ui::Colour(ui::kFormValueColour),
              ui::PadRight(mark.mark, kMarkWidth));
}

void TopicMarkScreen::PlaceCursor() {
  ui::MoveCursorAbsolute(kMarkColumn, static_cast<int>(C) + kFirstTableRow - 1);
}

void TopicMarkScreen::ShowRecord(int32_t n) {
  // A record already on screen only moves the cursor.
  if (n > T && n <= T + R) {
    C = n - T;
    return;
  }
  const int bottom = static_cast<int>(R) + kFirstTableRow - 1;
  if (n <= T) {
    // Scrolls just far enough: with T = 10, n = 8 gives 3 lines, T = 7, the cursor on row 1, and
    // rows 1 to 3 redrawn.
    const int32_t lines = T + 1 - n;
    T -= lines;
    C = 1;
    if (lines >= R) return DrawAll();
    ui::ScrollRegionDown(1, kFirstTableRow, 80, bottom, static_cast<int>(lines));
    for (int32_t r = 1; r <= lines; ++r) DrawRow(r);
    return;
  }
  // With T = 10 and R = 15, n = 28 gives 3 lines, T = 13, the cursor on row 15, and rows 13 to 15
  // redrawn.
  const int32_t lines = n - (T + R);
  T += lines;
  C = R;
  // Scrolling by a whole screen or more would leave nothing to keep, so everything is redrawn.
  if (lines >= R) return DrawAll();
  ui::ScrollRegionUp(1, kFirstTableRow, 80, bottom, static_cast<int>(lines));
  for (int32_t r = R - lines + 1; r <= R; ++r) DrawRow(r);
}

void TopicMarkScreen::CentreRecord(int32_t n) {
  if (n > T && n <= T + R) {
    C = n - T;
    return;
  }
  // For example, R = 15 puts the cursor on row 8; n = 5 gives T = max(−3, 0) = 0, so the cursor
  // goes to row 5.
  C = (R + 1) / 2;
  T = std::max(n - C, int32_t{0});
  // Near the top the table cannot centre the record: the cursor goes where it is shown.
  C = n - T;
  DrawAll();
}

void TopicMarkScreen::Up() {
  int32_t n = Current() - 1;
  while (n >= 1 && IsCategoryStart(n)) --n;
  if (n >= 1) return ShowRecord(n);
  const bool scrolled = T != 0;
  T = 0;
  C = std::min(int32_t{2}, N);
  if (scrolled) DrawAll();
}

bool TopicMarkScreen::StepDown() {
  int32_t n = Current() + 1;
  while (n <= N && IsCategoryStart(n)) ++n;
  // At the end the cursor stays put and false tells MoveOffCategoryStart to try upward.
  if (n > N) return false;
  ShowRecord(n);
  return true;
}

void TopicMarkScreen::MoveOffCategoryStart() {
  // After a page move the cursor row may be a category start; it moves to the next topic, or to
  // the one before if none follows.
  if (IsCategoryStart(Current()) && !StepDown()) Up();
}

void TopicMarkScreen::PageUp() {
  const bool atTop = T == 0;
  // T shrinks by R down to 0; only when already at the top does the cursor jump to record 2.
  T = std::max(T - R, int32_t{0});
  if (atTop) C = std::min(int32_t{2}, N);
  DrawAll();
  MoveOffCategoryStart();
}

void TopicMarkScreen::PageDown() {
  // When the last page is already shown the cursor goes to the last record; otherwise it keeps its
  // row, clamped to the records left.
  if (T + R >= N) {
    C = N - T;
  } else {
    T += R;
    C = std::min(C, N - T);
  }
  DrawAll();
  MoveOffCategoryStart();
}

void TopicMarkScreen::PreviousCategory() {
  int32_t start = Current();
  while (start >= 1 && !IsCategoryStart(start)) --start;
  int32_t n = start - 1;  // the last topic of the category before
  while (n >= 1 && IsCategoryStart(n)) --n;
  if (n < 1) {  // the first category: its first topic
    // With no earlier category, the cursor goes to the first topic after start, record 1 onwards
    // when start is 0.
    n = std::max(start, int32_t{0}) + 1;
    while (n <= N && IsCategoryStart(n)) ++n;
    if (n > N) return;
  }
  CentreRecord(n);
}

void TopicMarkScreen::NextCategory() {
  int32_t n = Current() + 1;
  while (n <= N && !IsCategoryStart(n)) ++n;
  while (n <= N && IsCategoryStart(n)) ++n;
  // Past the last category n is N + 1, so the cursor lands on the last record.
  CentreRecord(std::min(n, N));
}

void TopicMarkScreen::ToTop() {
  T = 0;
  C = std::min(int32_t{2}, N);
  DrawAll();
}

void TopicMarkScreen::ToBottom() {
  // Scrolls only when the last record is off screen.
  if (N > T + R) {
    T = std::max(N - R, int32_t{0});
    DrawAll();
  }
  C = N - T;
}

void TopicMarkScreen::SetMark(const std::string& mark) {
  const int32_t n = Current();
  if (n < 1 || n > N || IsCategoryStart(n)) return;
  TopicMarkRecord record = Record(n);
  // The mark is cut to the stored length before it is written.
  record.mark = mark.substr(0, kMarkTextLength);
  // The screen shows what the file holds: a mark that could not be written is not shown.
  if (WriteTopicMark(file_, n, record) == dos::kOk) Record(n) = record;
  // The row is redrawn even when the write fails, so the shown mark matches the file.
  DrawRow(C);
}

bool MarkTopics() {
  TopicMarkScreen screen;
  if (!screen.Open()) return false;
  screen.Run();
  screen.Close();
  return true;
}

}  // namespace quillon::board

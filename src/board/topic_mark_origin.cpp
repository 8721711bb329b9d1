// Where the topic marks come from: the whole topic list, and the question before marks of the
// other origin are overwritten.
#include <string>
#include <vector>

#include "board/new_message_summary.h"
#include "board/topic_list.h"
#include "board/topic_marks.h"
#include "board/topic_marks_file.h"
#include "platform/dos_files.h"
#include "settings/guildhouse_table.h"
#include "ui/field_editors.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace quillon::board {
namespace {

namespace dos = platform::dos;

// The mark file is written whole beside its place first.
constexpr const char* kMarkTempFile = "_TEMP_.$$$";

// True when the user chose to overwrite the marks of the other origin.
bool AskToOverwrite(char previous) {
  ui::WindowRecord window;
  const int mid = ui::state.MidRow;
  ui::OpenMenuWindow("", window, mid - 4, 20, mid + 4, 60);
  ui::NextLine();
  ui::WriteHere(ui::Colour(ui::kTextColour), "Topics have already been marked");
  ui::NextLine();
  ui::WriteHere(ui::Colour(ui::kTextColour), std::string("with the \"") + previous + "\" option.");
  ui::NextLine();
  ui::MenuOption("Esc", "Abort");
  ui::MenuOption(ui::kEnterKey, "Overwrite previous marks");
  ui::PlaceCommandCursor();
  uint8_t key = 0;
  while (key != ui::kEsc && key != ui::kEnter) {
    ui::state.HelpTopic = "Overwrite topic marks";
    ui::state.HelpItem = 0;
    key = ui::GetKey();
    if (key == 0) ui::ReadKeyCode();
  }
  ui::CloseWindow(window);
  return key == ui::kEnter;
}

}  // namespace

bool CreateTopicMarks() {
  LoadTopicList();
  std::vector<TopicMarkRecord> marks;
  int category = -1;
  for (const TopicRecord& topic : topics.TopicTable) {
    if (topic.category != category) {
      category = topic.category;
      marks.push_back({topic.category, 0, 0, ""});
    }
    marks.push_back({topic.category, topic.topic, kNoCount, kKeepMark});
  }
  if (dos::WriteWholeFileThrough(kMarkTempFile, TopicMarkFileName(), EncodeTopicMarks(marks)) ==
      dos::kOk)
    return true;
  ui::MessageBox("Error creating topic mark file.");
  return false;
}

bool ConfirmMarkOrigin(char origin) {
  settings::GuildHouseEntry& entry = settings::CurrentEntry();
  if (dos::FileExists(TopicMarkFileName())) {
    if (entry.TopicMarkOrigin == origin) return true;
    if (!AskToOverwrite(entry.TopicMarkOrigin)) return false;
  }
  // Marks that could not be made leave the file and its origin as they were.
  if (origin == kWholeListOrigin && !CreateTopicMarks()) return false;
  entry.TopicMarkOrigin = origin;
  return true;
}

}  // namespace quillon::board

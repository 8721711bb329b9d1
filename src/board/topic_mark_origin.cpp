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
#include "ui/message_box.h"
#include "ui/overwrite_marks.h"

namespace quillon::board {
namespace {

namespace dos = platform::dos;

// The mark file is written whole beside its place first.
constexpr const char* kMarkTempFile = "_TEMP_.$$$";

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
    if (!ui::AskToOverwriteMarks("Topics", entry.TopicMarkOrigin, "Overwrite topic marks")) {
      return false;
    }
  }
  // Marks that could not be made leave the file and its origin as they were.
  if (origin == kWholeListOrigin && !CreateTopicMarks()) return false;
  entry.TopicMarkOrigin = origin;
  return true;
}

}  // namespace quillon::board

// The topic list of the current GuildHouse in memory: the category names, which stay for the
// whole run, and the table of topic records, loaded from <WorkFileBase>.TOP while an operation
// or a GuildHouse's menus need it. The reader, the composition forms, the capture engine and
// the bulletin board's operations share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/topic_list_file.h"

namespace quillon::board {

struct TopicList {
  CategoryNameTable CategoryNames;
  std::vector<TopicRecord> TopicTable;
  // TopicTable holds the current GuildHouse's records.
  bool TopicListLoaded = false;

  int32_t TopicCount() const { return static_cast<int32_t>(TopicTable.size()); }
};

extern TopicList topics;

// Empties the table and the category names.
void InitialiseTopicList();

// <WorkFileBase>.TOP of the current GuildHouse.
std::string TopicListFileName();

// Loads the topic list file unless it is loaded already. A missing file is an empty list; a
// file that cannot be read leaves the list unloaded and empty; a damaged one is reported and
// written again without what failed its checks. True when loaded.
bool LoadTopicList();
// Writes the table back over the records of the file (the header stays) and cuts the file
// after them; only a loaded list. Errors are ignored.
void SaveTopicList();
// Releases the table.
void FreeTopicList();
// The record of (category, topic) in the loaded table; an empty record when it is not there.
TopicRecord FindTopic(int category, int topic);

}  // namespace quillon::board

// The whole-list refresh: the service's topic index ("IND") replaces the topic list file; and
// the category-name refresh ("CAT"). Each is a complete call.
#pragma once

#include <string>

namespace quillon::board {

// The captured topic index and the topic list under construction.
inline constexpr const char* kTopicIndexCaptureFile = "_TOPICS_.$$$";
inline constexpr const char* kCategoryCaptureFile = "_TEMP_.$$$";
// File errors of the refresh are reported with this step number.
inline constexpr int kTopicIndexStep = 21;

// Logs on, captures the topic index of the current GuildHouse's board, logs off and rebuilds
// the topic list from it. Every usual mark starts again as "K".
void UpdateTopicList();
// Logs on, refreshes the category names from the board's category list, logs off and writes
// the names over the topic list file's header.
void UpdateCategoryList();

// The topic list file of the current GuildHouse made from a captured topic index; the names
// replace every category name. 0 or a DOS error code (the old list then stays).
int RebuildTopicListFromIndex(const std::string& captureName);

}  // namespace quillon::board

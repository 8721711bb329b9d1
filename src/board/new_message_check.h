// The new-message check: the service names the categories with news ("NEW ALL"), then each
// category's summary of the topics with news ("NEW"); the topics found join the topic list and
// make a fresh topic mark file.
#pragma once

namespace quillon::board {

// The captured service output and the topic list under construction.
inline constexpr const char* kCheckCaptureFile = "_TEMP_.$$$";
inline constexpr const char* kCheckTopicListFile = "_TOPICS_.$$$";
// File errors of the check's rebuild are reported with this step number.
inline constexpr int kCheckRebuildStep = 20;

// On line at the GuildHouse's Bulletin Board. Rebuilds the topic list and topic mark files;
// false when a command failed (Aborted is then set, and both files stay as they were) or a
// file could not be written (reported on row 1; the call goes on).
bool CheckNewMessages();

// Takes the name of category k from the line before the prompt: the words after "Category"
// and the category's number.
void ReadCategoryName(int k);

}  // namespace quillon::board

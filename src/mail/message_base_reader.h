// Reading an open message base at random: any line through its index entry, with a window of
// 2500 entries kept in memory and moved when an entry outside it is asked for. The off-line
// reader opens the pair, reads it through IndexEntry and MessageLine, and closes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_files.h"

namespace quillon::mail {

inline constexpr int32_t kIndexWindowSize = 2500;

struct OpenMessageBase {
  platform::dos::DosFile CurrentMessageFile;
  platform::dos::DosFile CurrentIndexFile;
  std::vector<int32_t> IndexWindow;  // entries IndexWindowBase + 1 .. IndexWindowBase + 2500
  int32_t IndexWindowBase = 0;
  int32_t IndexEntryCount = 0;  // entries in the index file when it was opened
};

extern OpenMessageBase base;

// Opens a message file (for reading and for its read mark) and its line index, and fills the
// window with the first entries. False when the message file cannot be opened; a missing index
// is an empty one.
bool OpenMessageBaseFiles(const std::string& messageName, const std::string& indexName);
void CloseMessageBaseFiles();
// Byte 0 of the open message file is the read mark.
bool IsMarkedRead();
void MarkRead();

// Entry k (1-based) of the open index; 0 outside the index.
int32_t IndexEntry(int32_t k);
// The text of line k of the open message file, at most 255 characters.
std::string MessageLine(int32_t k);

}  // namespace quillon::mail

// The topic mark file <WorkFileBase>.TMK: 22-byte records of the topics in which the service
// last reported new messages, each with the download command fragment chosen for it. A record
// with topic 0 starts a category. The codec and the reads and writes of single records; no
// screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace quillon::board {

inline constexpr size_t kTopicMarkRecordSize = 22;
inline constexpr size_t kMarkTextLength = 16;
// The new-message count of a topic listed without one (the marks made from the whole list); as
// a signed number it is -1, and no count is shown.
inline constexpr uint16_t kNoCount = 0xFFFF;
// Which operation made the marks: the new-message check, or the whole topic list.
inline constexpr char kCheckOrigin = 'M';
inline constexpr char kWholeListOrigin = 'J';

struct TopicMarkRecord {
  uint8_t category = 0;
  uint16_t topic = 0;  // 0: the record starts a category
  uint16_t newCount = 0;
  std::string mark;  // "KEEP", "IGN", "NEW", ...

  bool operator==(const TopicMarkRecord&) const = default;
};

std::string EncodeTopicMarks(const std::vector<TopicMarkRecord>& records);
// Every whole record of the bytes.
std::vector<TopicMarkRecord> DecodeTopicMarks(std::string_view bytes);

// <WorkFileBase>.TMK of the current GuildHouse.
std::string TopicMarkFileName();

// Record n (1-based) of an open topic mark file; a DOS error code, or kReadFault when the record
// is not there whole.
int ReadTopicMark(platform::dos::DosFile& file, int32_t n, TopicMarkRecord& record);
int WriteTopicMark(platform::dos::DosFile& file, int32_t n, const TopicMarkRecord& record);

// True when the 22 bytes of a record pass the file's checks: a category of 1..30, a mark of at
// most 16 characters and, in a topic's record, a mark the marking screen sets.
bool PassesTopicMarkChecks(std::string_view bytes);
// Checks the current GuildHouse's topic mark file: one holding records that fail the checks, or
// a record cut short, is replaced through a temporary file by the records that pass. What was
// damaged, or "" (also for a missing file).
std::string CheckTopicMarkFile();

}  // namespace quillon::board

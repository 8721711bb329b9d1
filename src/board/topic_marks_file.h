// The topic mark file <WorkFileBase>.TMK: 22-byte records of the topics in which the service
// last reported new messages, each with the download command fragment chosen for it. A record
// with topic 0 starts a category. Pure codec; no screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::board {

inline constexpr size_t kTopicMarkRecordSize = 22;
inline constexpr size_t kMarkTextLength = 16;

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

}  // namespace quillon::board

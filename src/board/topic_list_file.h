// The topic list file <WorkFileBase>.TOP of a GuildHouse: the names of its 30 categories, then
// one 45-byte record per topic the program has heard of, in ascending order of (category,
// topic). Pure codecs and whole-file reads and writes; no screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::board {

inline constexpr int kCategoryCount = 30;
inline constexpr size_t kCategorySlotSize = 68;
inline constexpr size_t kCategoryNameLength = 67;
inline constexpr size_t kTopicListHeaderSize = kCategoryCount * kCategorySlotSize;  // 2040
inline constexpr size_t kTopicRecordSize = 45;
inline constexpr size_t kTopicNameLength = 39;
// Usual marks of a topic (the marking screen sets them).
inline constexpr char kNoUsualMark = 'K';
inline constexpr char kUsuallyIgnored = 'I';
inline constexpr char kUsuallyReadNew = 'N';
// The topic list under construction beside the target.
inline constexpr const char* kTopicListTempFile = "_TOP_.$$$";

struct TopicRecord {
  std::string name;  // at most 39 characters
  uint8_t category = 0;
  uint16_t topic = 0;
  uint8_t closed = 0;  // 1 when the service reported the topic closed
  char usualMark = 0;

  bool operator==(const TopicRecord&) const = default;
};

// True when the record sorts before (category, topic), both compared unsigned.
bool SortsBefore(const TopicRecord& record, int category, int topic);
bool SameTopic(const TopicRecord& record, int category, int topic);
// Category numbers the board knows: 1..30.
bool IsCategoryNumber(int32_t number);

// Category k's name in slot k (1..30); slot 0 is unused. An empty name is not known.
using CategoryNameTable = std::array<std::string, kCategoryCount + 1>;

std::string EncodeCategoryNames(const CategoryNameTable& names);
// The names of a 2040-byte header; a shorter header gives empty names where it ends.
CategoryNameTable DecodeCategoryNames(std::string_view header);
std::string EncodeTopicRecord(const TopicRecord& record);
TopicRecord DecodeTopicRecord(std::string_view bytes);  // 45 bytes

// The whole file from the names and the records.
std::string EncodeTopicList(const CategoryNameTable& names,
                            const std::vector<TopicRecord>& records);

// True when the 45 bytes of a topic record pass the file's checks: a name of at most 39
// characters without control characters, a category of 1..30, a topic number other than 0, a
// closed flag of 0 or 1 and a usual mark of 'K', 'I' or 'N'.
bool PassesTopicRecordChecks(std::string_view bytes);

// Reads a topic list file: the header and every whole record after it that passes the checks
// and follows the one before in order. A DOS error code; kFileNotFound for a missing file. A
// damaged file shorter than its header gives the names it holds and no records; a category
// name longer than its slot or holding control characters is taken as not known. `problem`
// (when given) says what was damaged, or is empty.
int ReadTopicListFile(const std::string& name, CategoryNameTable& names,
                      std::vector<TopicRecord>& records, std::string* problem = nullptr);
// Writes a whole topic list file through the temporary file tempName beside it.
int WriteTopicListFile(const std::string& tempName, const std::string& name,
                       const CategoryNameTable& names, const std::vector<TopicRecord>& records);

}  // namespace quillon::board

// Feeds arbitrary bytes as a GuildHouse's topic list (.TOP) and topic mark file (.TMK), cut
// from the input by fuzz_input.h. The list read holds only records that pass its checks, in
// ascending order, each found again by FindTopic; the mark file checked holds only records that
// pass its checks, and a second check finds nothing more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/topic_list.h"
#include "board/topic_marks_file.h"
#include "fuzz_input.h"
#include "platform/dos_files.h"
#include "support/temp_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  using namespace quillon::board;
  namespace dos = platform::dos;
  static platform::FakePlatform fake;
  static quillon::testing::TempDrive drive{fake, "quillon-topic-fuzz"};
  fuzz::StartWithPcProgrammers(fake);
  InitialiseTopicList();
  const std::vector<std::string> parts = fuzz::InputParts(data, size, 2);
  // The records follow a header of 2040 bytes, which the input seldom reaches: the first bit of
  // the input puts one of empty names in front.
  std::string list = parts[0];
  if (size > 0 && (data[0] & 1)) list = EncodeCategoryNames({}) + list;
  if (dos::WriteWholeFile("PCPROG.TOP", list) != dos::kOk ||
      dos::WriteWholeFile("PCPROG.TMK", parts[1]) != dos::kOk)
    std::abort();

  CategoryNameTable names;
  std::vector<TopicRecord> records;
  std::string problem;
  if (ReadTopicListFile("PCPROG.TOP", names, records, &problem) != dos::kOk) std::abort();
  for (size_t i = 0; i < records.size(); ++i) {
    if (!PassesTopicRecordChecks(EncodeTopicRecord(records[i]))) std::abort();
    if (i > 0 && !SortsBefore(records[i - 1], records[i].category, records[i].topic)) std::abort();
  }
  for (const std::string& name : names) {
    if (name.size() > kCategoryNameLength) std::abort();
  }
  // The table in memory is the same list; FindTopic finds each record of it.
  topics.TopicTable = records;
  topics.TopicListLoaded = true;
  for (const TopicRecord& record : records) {
    if (FindTopic(record.category, record.topic) != record) std::abort();
  }

  CheckTopicMarkFile();
  std::string marks;
  if (dos::ReadWholeFile("PCPROG.TMK", marks) != dos::kOk) std::abort();
  if (marks.size() % kTopicMarkRecordSize != 0) std::abort();
  for (size_t at = 0; at < marks.size(); at += kTopicMarkRecordSize) {
    if (!PassesTopicMarkChecks(std::string_view(marks).substr(at, kTopicMarkRecordSize)))
      std::abort();
  }
  if (!CheckTopicMarkFile().empty()) std::abort();
  InitialiseTopicList();
  platform::SetCurrent(nullptr);
  return 0;
}

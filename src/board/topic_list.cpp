#include "board/topic_list.h"

#include <algorithm>

#include "board/damaged_file_notice.h"
#include "comm/serial_port.h"
#include "platform/dos_files.h"
#include "settings/guildhouse_table.h"

namespace quillon::board {

TopicList topics;

void InitialiseTopicList() {
  topics = TopicList{};
}

std::string TopicListFileName() {
  return settings::CurrentWorkFile(".TOP");
}

bool LoadTopicList() {
  if (topics.TopicListLoaded) return true;
  CategoryNameTable names;
  std::vector<TopicRecord> records;
  std::string problem;
  int error = ReadTopicListFile(TopicListFileName(), names, records, &problem);
  if (!problem.empty()) {
    // The list is loaded on line by the operations that read the service's topics.
    ShowDamagedFile(TopicListFileName(), problem, comm::CarrierDetect());
    // What was left out is gone for good: the list is written again without it, so that the
    // notice comes once.
    WriteTopicListFile(kTopicListTempFile, TopicListFileName(), names, records);
  }
  topics.TopicTable.clear();
  if (error == platform::dos::kFileNotFound) {
    topics.CategoryNames = CategoryNameTable{};
  } else if (error != platform::dos::kOk) {
    // Not loaded: nothing may be written back over a list that could not be read.
    return false;
  } else {
    topics.CategoryNames = std::move(names);
    topics.TopicTable = std::move(records);
  }
  topics.TopicListLoaded = true;
  return true;
}

void SaveTopicList() {
  if (!topics.TopicListLoaded) return;
  namespace dos = platform::dos;
  dos::DosFile file;
  if (file.Open(TopicListFileName(), dos::DosFile::Access::ReadWrite) != dos::kOk) return;
  std::string bytes;
  for (const TopicRecord& record : topics.TopicTable) bytes += EncodeTopicRecord(record);
  if (file.Seek(kTopicListHeaderSize) != dos::kOk) return;
  if (file.Write(bytes.data(), bytes.size()) != dos::kOk) return;
  file.Truncate();
}

void FreeTopicList() {
  topics.TopicTable.clear();
  topics.TopicTable.shrink_to_fit();
  topics.TopicListLoaded = false;
}

TopicRecord FindTopic(int category, int topic) {
  const std::vector<TopicRecord>& table = topics.TopicTable;
  auto at = std::lower_bound(table.begin(), table.end(), 0,
                             [category, topic](const TopicRecord& record, int) {
                               return SortsBefore(record, category, topic);
                             });
  if (at == table.end() || !SameTopic(*at, category, topic)) return TopicRecord{};
  return *at;
}

}  // namespace quillon::board

// Feeds arbitrary lines, as the session engine keeps them (printable ASCII), through the
// readers of the service's listings: the library's file listing and search results, the
// new-message summaries, the topic index and the category list. What the program would store
// from them must pass the checks it applies when it reads its own files back: a file record
// the table's, topics and marks the topic list's and the mark file's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/new_message_summary.h"
#include "board/topic_index.h"
#include "library/file_record.h"
#include "library/listing_line.h"

namespace {

using namespace quillon;

void CheckTopics(const std::vector<board::TopicRecord>& records) {
  for (size_t i = 0; i < records.size(); ++i) {
    if (!board::PassesTopicRecordChecks(board::EncodeTopicRecord(records[i]))) std::abort();
    if (i > 0 && !board::SortsBefore(records[i - 1], records[i].category, records[i].topic))
      std::abort();
  }
}

void CheckNames(const board::CategoryNameTable& names) {
  for (const std::string& name : names) {
    if (name.size() > board::kCategoryNameLength) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The lines as the session engine keeps them: printable characters, a line ending at CR.
  std::vector<std::string> lines(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == '\r') {
      lines.emplace_back();
    } else if (data[i] >= 0x20 && data[i] <= 0x7E) {
      lines.back() += static_cast<char>(data[i]);
    }
  }
  board::SummaryMerge merge({}, data[0] & 1);
  board::TopicIndexReader index;
  board::CategoryNameTable categories;
  library::FileRecord pending;
  bool expectDesc = false;
  for (const std::string& received : lines) {
    merge.AddLine(received);
    index.AddLine(received);
    board::ReadCategoryListLine(received, categories);
    const std::string line = library::ListingLine(received);
    int32_t number = 0;
    if (expectDesc && library::TakeDescription(line, pending)) {
      if (!library::PassesRecordChecks(library::EncodeFileRecord(pending), false)) std::abort();
      expectDesc = false;
    } else if (library::IsFileLine(line, number)) {
      pending = library::RecordFromFileLine(line);
      expectDesc = true;
    } else {
      expectDesc = false;
    }
  }
  CheckTopics(merge.Topics());
  for (const board::TopicMarkRecord& mark : merge.Marks()) {
    if (!board::PassesTopicMarkChecks(board::EncodeTopicMarks({mark}))) std::abort();
  }
  CheckTopics(index.Records());
  CheckNames(index.Names());
  CheckNames(categories);
  return 0;
}

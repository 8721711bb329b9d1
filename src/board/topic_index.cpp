#include "board/topic_index.h"

#include <cstdint>

#include "ui/text_utils.h"

namespace quillon::board {
namespace {

// The column of the rest of an index line (after the topic number) that marks a closed topic.
constexpr size_t kClosedColumn = 47;

}  // namespace

void TopicIndexReader::AddLine(const std::string& line) {
  std::string rest = line;
  std::string first = ui::NextWord(rest);
  int32_t number = 0;
  if (first == "Category") {
    // A heading outside 1..30 names nothing, and its topics are not kept: the record's byte
    // could not hold the category.
    bool valid = ui::DecimalNumber(ui::NextWord(rest), number) && mail::IsCategoryNumber(number);
    category_ = valid ? number : 0;
    if (valid) names_[static_cast<size_t>(category_)] = rest.substr(0, mail::kCategoryNameLength);
    return;
  }
  if (category_ == 0 || !ui::DecimalNumber(first, number) || number <= 0 || number > UINT16_MAX) {
    return;
  }
  mail::TopicRecord record;
  record.name = ui::Trim(rest.substr(0, mail::kTopicNameLength));
  record.category = static_cast<uint8_t>(category_);
  record.topic = static_cast<uint16_t>(number);
  record.closed = rest.size() >= kClosedColumn && rest[kClosedColumn - 1] == 'C' ? 1 : 0;
  record.usualMark = mail::kNoUsualMark;
  records_.insert_or_assign({category_, number}, record);
}

std::vector<mail::TopicRecord> TopicIndexReader::Records() const {
  std::vector<mail::TopicRecord> records;
  records.reserve(records_.size());
  for (const auto& entry : records_) records.push_back(entry.second);
  return records;
}

void ReadCategoryListLine(const std::string& line, mail::CategoryNameTable& names) {
  std::string rest = line;
  int32_t k = 0;
  if (ui::DecimalNumber(ui::NextWord(rest), k) && mail::IsCategoryNumber(k)) {
    names[static_cast<size_t>(k)] = rest.substr(0, mail::kCategoryNameLength);
  }
}

}  // namespace quillon::board

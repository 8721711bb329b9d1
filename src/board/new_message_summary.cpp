/*
 * Parses the summary lines of "NEW ALL" and "NEW". CategoriesWithNews sets one bit per category
 * that has news. SummaryMerge is fed one line at a time: a "Category" line sets the category for
 * the topic lines after it, and each topic line updates the topic map and adds a mark record.
 */
#include "board/new_message_summary.h"

#include <algorithm>
#include <cstdint>

#include "ui/text_utils.h"

namespace quillon::board {
namespace {

// A count or topic number as the records hold it: 0..65535.
uint16_t Word(int32_t value) {
  // Out-of-range values are pinned to the limits, for example -5 becomes 0 and 70000 becomes
  // 65535.
  return static_cast<uint16_t>(std::clamp<int32_t>(value, 0, UINT16_MAX));
}

}  // namespace

void CategoriesWithNews::AddLine(const std::string& line) {
  std::string rest = line;
  if (ui::NextWord(rest) != "Category") return;
  int32_t k = 0;
  if (ui::DecimalNumber(ui::NextWord(rest), k) && mail::IsCategoryNumber(k)) {
    categories_.set(static_cast<size_t>(k));
  }
}

SummaryMerge::SummaryMerge(const std::vector<mail::TopicRecord>& known, bool useUsualMarks)
    : useUsualMarks_(useUsualMarks) {
  for (const mail::TopicRecord& record : known) {
    // If the known list repeats a (category, topic) pair, try_emplace keeps the first record.
    topics_.try_emplace({record.category, record.topic}, record);
  }
}

void SummaryMerge::AddLine(const std::string& line) {
  std::string rest = line;
  std::string first = ui::NextWord(rest);
  if (first.empty()) return;
  int32_t value = 0;
  if (first == "Category") {
    categoryStartPending_ = true;
    if (ui::DecimalNumber(ui::NextWord(rest), value)) category_ = value;
    return;
  }
  // The count is the line's first word; when that word is not a number the count becomes 0.
  uint16_t count = ui::DecimalNumber(first, value) ? Word(value) : 0;
  bool closed = false;
  std::string word;
  // "closed" anywhere before "topic" marks the topic closed, and a line with no "topic" word is
  // dropped.
  while (!rest.empty() && (word = ui::NextWord(rest)) != "topic") {
    if (word == "closed") closed = true;
  }
  if (word != "topic") return;
  std::string number = ui::NextWord(rest);
  int32_t topic = 0;
  // The topic word must end in a colon, as in "34:"; "34" alone is refused. Topic lines that come
  // before any valid Category line are dropped too.
  if (!number.ends_with(':') || !ui::DecimalNumber(number.substr(0, number.size() - 1), topic) ||
      topic <= 0 || topic > UINT16_MAX || !mail::IsCategoryNumber(category_)) {
    return;
  }
  mail::TopicRecord record;
  // The first and last characters around the name are removed, and anything shorter than 2
  // characters gives an empty name.
  record.name =
      rest.size() < 2 ? "" : rest.substr(1, rest.size() - 2).substr(0, mail::kTopicNameLength);
  record.category = static_cast<uint8_t>(category_);
  record.topic = static_cast<uint16_t>(topic);
  record.closed = closed ? 1 : 0;
  record.usualMark = mail::kNoUsualMark;
  std::string mark = kKeepMark;
  auto known = topics_.find({category_, topic});
  if (known != topics_.end()) {
    record.usualMark = known->second.usualMark;
    if (useUsualMarks_ && record.usualMark == mail::kUsuallyIgnored) mark = "IGN";
    if (useUsualMarks_ && record.usualMark == mail::kUsuallyReadNew) mark = "NEW";
  }
  // A known topic is replaced by the fresh name and closed state, but the usual mark copied above
  // is kept.
  topics_.insert_or_assign({category_, topic}, record);
  // A category's first topic line adds a start record first (topic 0, count 0, empty mark); a
  // category with no topic lines gets none.
  if (categoryStartPending_) {
    marks_.push_back(TopicMarkRecord{record.category, 0, 0, ""});
    categoryStartPending_ = false;
  }
  marks_.push_back(TopicMarkRecord{record.category, record.topic, count, mark});
}

std::vector<mail::TopicRecord> SummaryMerge::Topics() const {
  std::vector<mail::TopicRecord> records;
  records.reserve(topics_.size());
  // The map's key order gives the records ascending by category, then by topic.
  for (const auto& entry : topics_) records.push_back(entry.second);
  return records;
}

}  // namespace quillon::board

// What the new-message check reads out of the service's summaries, and the topic list and
// topic marks it makes of them. Pure: lines in, records out; no files, no screen.
#pragma once

#include <bitset>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/topic_list_file.h"
#include "board/topic_mark_texts.h"
#include "board/topic_marks_file.h"

namespace quillon::board {

// The categories "NEW ALL" reports with news: every line whose first word is "Category"
// followed by a category number 1..30.
class CategoriesWithNews {
 public:
  void AddLine(const std::string& line);
  bool Has(int category) const {
    return IsCategoryNumber(category) && categories_.test(static_cast<size_t>(category));
  }
  bool Any() const { return categories_.any(); }

 private:
  std::bitset<kCategoryCount + 1> categories_;
};

// Merges the per-category summaries of "NEW" into a topic list: each "Category" line starts a
// category, each "<count> ... topic <t>: <name>" line names a topic with news. A topic the list
// knew keeps its usual mark (with usual marks in use, "I" starts it as "IGN" and "N" as "NEW");
// the list stays in ascending order with one record per topic.
class SummaryMerge {
 public:
  SummaryMerge(const std::vector<TopicRecord>& known, bool useUsualMarks);

  void AddLine(const std::string& line);

  std::vector<TopicRecord> Topics() const;
  // The topics with news in the order the service listed them, each category's first one
  // after a record that starts the category.
  const std::vector<TopicMarkRecord>& Marks() const { return marks_; }

 private:
  std::map<std::pair<int, int>, TopicRecord> topics_;
  std::vector<TopicMarkRecord> marks_;
  bool useUsualMarks_;
  int category_ = 0;
  bool categoryStartPending_ = false;
};

}  // namespace quillon::board

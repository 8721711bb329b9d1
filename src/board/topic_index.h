// What the whole-list refresh reads out of the service's topic index ("IND") and the
// category-name refresh out of its category list ("CAT"). Pure: lines in, names and records
// out.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mail/topic_list_file.h"

namespace quillon::board {

// The topic index: "Category k name" lines start a category and name it; lines that begin
// with a topic number list a topic of it, its name in the next 39 characters, a "C" in the
// 47th character after the number marking it closed.
class TopicIndexReader {
 public:
  void AddLine(const std::string& line);

  const mail::CategoryNameTable& Names() const { return names_; }
  // The topics in ascending order, one record per topic.
  std::vector<mail::TopicRecord> Records() const;

 private:
  mail::CategoryNameTable names_;
  std::map<std::pair<int, int>, mail::TopicRecord> records_;
  int category_ = 0;
};

// The category list: a line that begins with a category number 1..30 names it. Only the
// categories named change.
void ReadCategoryListLine(const std::string& line, mail::CategoryNameTable& names);

}  // namespace quillon::board

// What the board reads out of the service's summaries, topic index and category list.
#include <gtest/gtest.h>

#include "board/new_message_summary.h"
#include "board/topic_index.h"
#include "board/topic_marks_file.h"

namespace quillon::board {
namespace {

using mail::TopicRecord;

// Three topics the service already knows: name, category, topic, then a field that the merge sets
// to 1 for a line that says "closed", then the usual mark.
std::vector<TopicRecord> Known() {
  return {{"Jupiter", 1, 1, 0, mail::kUsuallyIgnored},
          {"Seeing", 1, 4, 1, mail::kUsuallyReadNew},
          {"Mirrors", 2, 2, 0, mail::kNoUsualMark}};
}

// Lines are fed in order because a "Category N" line sets the category for the topic lines after
// it, until the next such line.
SummaryMerge Merge(bool useUsualMarks, const std::vector<std::string>& lines) {
  SummaryMerge merge(Known(), useUsualMarks);
  for (const std::string& line : lines) merge.AddLine(line);
  return merge;
}

TEST(NewMessageSummary, TopicsWithNewsJoinTheListAndMakeMarks) {
  // The blank line and the missing leading spaces are both tolerated. The quotes, apostrophes,
  // brackets and parentheses around a name are stripped. An "x" count still yields a topic, with a
  // count of 0.
  SummaryMerge merge =
      Merge(true, {"Category 1", "  3 new messages in topic 1: \"Jupiter's Red Spot\"", "",
                   "  1 new message in closed topic 2: 'Best targets'", "Category 2",
                   "  2 new in topic 9: [" + std::string(50, 'n') + "]", "Category 3",
                   "x new messages in topic 3: (no count)"});
  // Topic 1/1 keeps its usual mark but takes the summary's name. "Best targets" is new and closed,
  // so its flag is 1. The 50 n's are cut to 39. "Seeing" and "Mirrors" have no news but stay in
  // the list. Records come out ordered by category, then topic, so 2/9 follows 2/2.
  EXPECT_EQ(merge.Topics(),
            (std::vector<TopicRecord>{{"Jupiter's Red Spot", 1, 1, 0, mail::kUsuallyIgnored},
                                      {"Best targets", 1, 2, 1, mail::kNoUsualMark},
                                      {"Seeing", 1, 4, 1, mail::kUsuallyReadNew},
                                      {"Mirrors", 2, 2, 0, mail::kNoUsualMark},
                                      {std::string(39, 'n'), 2, 9, 0, mail::kNoUsualMark},
                                      {"no count", 3, 3, 0, mail::kNoUsualMark}}));
  // Each category with news opens with a {k, 0, 0, ""} record, followed by one record per topic
  // carrying its count. With usual marks on, the usually-ignored topic 1/1 gets "IGN". The others
  // have no usual mark and get "KEEP".
  EXPECT_EQ(merge.Marks(), (std::vector<TopicMarkRecord>{{1, 0, 0, ""},
                                                         {1, 1, 3, "IGN"},
                                                         {1, 2, 1, "KEEP"},
                                                         {2, 0, 0, ""},
                                                         {2, 9, 2, "KEEP"},
                                                         {3, 0, 0, ""},
                                                         {3, 3, 0, "KEEP"}}));
}

TEST(NewMessageSummary, UsualMarksChooseTheMarkOnlyWhenInUse) {
  for (bool inUse : {false, true}) {
    SummaryMerge merge =
        Merge(inUse, {"Category 1", "1 new in topic 1: 'a'", "2 new in topic 4: 'b'"});
    // Marks()[0] is category 1's opening record, so the two topics are at indexes 1 and 2.
    ASSERT_EQ(merge.Marks().size(), 3u);
    EXPECT_EQ(merge.Marks()[1].mark, inUse ? "IGN" : "KEEP");
    EXPECT_EQ(merge.Marks()[2].mark, inUse ? "NEW" : "KEEP");
  }
}

// The first line comes before any category. Category 31 is out of range, so the line after it has
// no category either. The rest fail on the colon, the range 1–65535, the number, the word "topic"
// or its case.
TEST(NewMessageSummary, LinesThatDoNotNameATopicAreIgnored) {
  SummaryMerge merge = Merge(
      false, {"1 new in topic 5: 'before any category'", "Category 31",
              "1 new in topic 5: 'category out of range'", "Category 2",
              "1 new in topic 5 'no colon'", "1 new in topic 0: 'topic zero'",
              "1 new in topic 70000: 'too big'", "1 new in topic x: 'not a number'",
              "1 new in topics 6: 'no topic word'", "There are 4 new messages in this category.",
              "Category 2  Telescopes", "1 new in Topic 7: 'case matters'"});
  EXPECT_EQ(merge.Topics(), Known());
  // A "Category" line alone makes no opening record; one only comes with a topic that has news.
  EXPECT_TRUE(merge.Marks().empty());
}

TEST(NewMessageSummary, TheNewAllSummaryNamesCategories1To30) {
  CategoriesWithNews news;
  for (const char* line :
       {"Category 3  Star Parties  2 new", "Category 30", "Category 0", "Category 31",
        "Category 300", "Category 44x", "  Category 7 x", "The Category 8"}) {
    news.AddLine(line);
  }
  // The range 0..31 covers both neighbours of 1–30. Only a line that starts with "Category",
  // possibly after spaces, passes. The number must end at whitespace or at the line's end: "44x"
  // fails and "7 x" passes.
  for (int k = 0; k <= 31; ++k) EXPECT_EQ(news.Has(k), k == 3 || k == 30 || k == 7) << k;
}

// Both closed lines end in "C", which becomes the closed flag and not part of the name. The 46 j's
// are cut to 39. "Category 44" and "Category x" leave no current category, so "5" and "6" are
// dropped rather than filed under category 1.
TEST(TopicIndex, CategoriesNameTheirTopics) {
  TopicIndexReader index;
  std::string closedLine = "12 " + std::string("Autumn star party") + std::string(29, ' ') + "C";
  for (const std::string& line :
       {std::string("Category 3 Star Parties"), std::string("  1  Meteor watch   "), closedLine,
        std::string("Category 1 General Observing"), std::string("2 " + std::string(46, 'j') + "C"),
        std::string("1 Jupiter"), std::string("not a topic"), std::string("0 zero"),
        std::string("Category 44 Far away"), std::string("5 Lost in category 44"),
        std::string("Category x"), std::string("6 Lost too")}) {
    index.AddLine(line);
  }
  EXPECT_EQ(index.Names()[1], "General Observing");
  EXPECT_EQ(index.Names()[3], "Star Parties");
  // 44 % 31 is 13: the out-of-range heading must not land in slot 13 by wrapping.
  EXPECT_EQ(index.Names()[44 % 31], "");
  // Jupiter (1/1) comes before the j-topic (1/2) even though it was read later: the records are
  // sorted.
  EXPECT_EQ(index.Records(),
            (std::vector<TopicRecord>{{"Jupiter", 1, 1, 0, mail::kNoUsualMark},
                                      {std::string(39, 'j'), 1, 2, 1, mail::kNoUsualMark},
                                      {"Meteor watch", 3, 1, 0, mail::kNoUsualMark},
                                      {"Autumn star party", 3, 12, 1, mail::kNoUsualMark}}));
}

// List lines are "number name" with optional leading spaces. Numbers 1–30 are taken, and every
// other line is skipped.
TEST(TopicIndex, TheCategoryListNamesOnlyTheCategoriesListed) {
  mail::CategoryNameTable names;
  names[4] = "kept";
  for (const char* line : {"1 General Observing", "  2  Telescopes", "31 Too far", "x y",
                           "Category 3 Not a list line"}) {
    ReadCategoryListLine(line, names);
  }
  EXPECT_EQ(names[1], "General Observing");
  EXPECT_EQ(names[2], "Telescopes");
  EXPECT_EQ(names[3], "");
  // Categories the list does not name keep what the table held.
  EXPECT_EQ(names[4], "kept");
}

TEST(TopicMarks, RecordsAre22Bytes) {
  std::vector<TopicMarkRecord> marks = {{5, 0, 0, ""}, {5, 300, 7, "REA 1-5"}};
  std::string bytes = EncodeTopicMarks(marks);
  ASSERT_EQ(bytes.size(), 44u);
  // Only the first 13 bytes of the second record are compared, ending with its mark text.
  EXPECT_EQ(bytes.substr(22, 13), std::string("\x05\x2C\x01\x07\x00\x07REA 1-5", 13));
  // The four bytes of "tail" do not fill a 22-byte record and are ignored by the decoder.
  EXPECT_EQ(DecodeTopicMarks(bytes + "tail"), marks);
}

}  // namespace
}  // namespace quillon::board

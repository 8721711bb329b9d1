// The topic marking screen on the video buffer and the topic mark file's bytes: the rows, every
// kind of mark, the movement keys, the search, the reply to a topic, and the two origins of the
// file.
#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/topic_list.h"
#include "board/topic_mark_texts.h"
#include "board/topic_marks.h"
#include "board/topic_marks_file.h"
#include "mail/outgoing_fixture.h"
#include "ui/colours.h"
#include "ui/text_utils.h"

namespace quillon::board {
namespace {

namespace dos = platform::dos;
namespace scan = platform::scan;

TEST(TopicMarkTexts, DateConditionsAndRanges) {
  struct DateCase {
    const char* typed;
    bool valid;
  };
  for (const DateCase& c : std::vector<DateCase>{{"<870301", true},
                                                 {"=860128", true},
                                                 {">991231", true},
                                                 {"<840301", false},  // a year before 85
                                                 {"<8703", false},
                                                 {"<871301", false},
                                                 {"<870132", false},
                                                 {"<870100", false},
                                                 {"!870301", false},
                                                 {"<87O301", false}}) {
    EXPECT_EQ(ValidDateCondition(c.typed), c.valid) << c.typed;
  }
  struct RangeCase {
    const char* typed;
    const char* mark;  // nullptr: rejected
  };
  for (const RangeCase& c : std::vector<RangeCase>{{"37", "37"},
                                                   {"100-9", "100-109"},
                                                   {"59-41", "41-59"},
                                                   {"41-59", "41-59"},
                                                   {"1234-56", "1234-1256"},
                                                   {"007-9", "7-9"},
                                                   {"-5", nullptr},
                                                   {"5-", nullptr},
                                                   {"3x", nullptr},
                                                   {"4-x", nullptr},
                                                   {"1-2-3", nullptr}}) {
    std::string mark = "unchanged";
    EXPECT_EQ(RangeMark(c.typed, mark), c.mark != nullptr) << c.typed;
    if (c.mark != nullptr) {
      EXPECT_EQ(mark, c.mark) << c.typed;
    }
  }
  // Marks as the file holds them: only those the keys set.
  for (const char* mark : {"KEEP", "IGN", "IGN PER", "NEW", "ALL", "LAST", "DAT<870301",
                           "AUT=G.HOLLIS", "AUT=K", "37", "41-59"}) {
    EXPECT_TRUE(IsTopicMark(mark)) << mark;
  }
  for (const char* mark : {"", "KEEPS", "IGN  PER", "DAT<8703", "AUT=", "AUT=ABCDEFGHIJKLM",
                           "59-41", "100-9", "AUT=A\rB", "\xf5\x01"}) {
    EXPECT_FALSE(IsTopicMark(mark)) << mark;
  }
}

class TopicMarksTest : public mail::OutgoingTest {
 protected:
  void SetUp() override {
    OutgoingTest::SetUp();
    InitialiseBoard();
    Entry().TopicMarkOrigin = kCheckOrigin;
  }
  void TearDown() override {
    InitialiseBoard();
    OutgoingTest::TearDown();
  }
  void WriteTopics(const CategoryNameTable& names, const std::vector<TopicRecord>& records) {
    ASSERT_EQ(WriteTopicListFile(kTopicListTempFile, "PCPROG.TOP", names, records), dos::kOk);
  }
  void WriteMarks(const std::vector<TopicMarkRecord>& marks) {
    ASSERT_EQ(dos::WriteWholeFile("PCPROG.TMK", EncodeTopicMarks(marks)), dos::kOk);
  }
  // Two categories as the new-message check leaves them.
  void WriteSmall() {
    CategoryNameTable names;
    names[1] = "Turbo Pascal";
    names[2] = "C and C++";
    WriteTopics(names, {{"Units and overlays", 1, 1, 0, kNoUsualMark},
                        {"Serial ports", 1, 2, 1, kNoUsualMark},
                        {"Debugging", 1, 3, 0, kNoUsualMark},
                        {"Pointers", 2, 4, 0, kNoUsualMark},
                        {"Make files", 2, 5, 0, kNoUsualMark}});
    WriteMarks(kSmallMarks);
  }
  // One long category of 20 topics, then a short one: record k + 1 is topic k.
  void WriteLong() {
    std::vector<TopicRecord> records;
    std::vector<TopicMarkRecord> marks = {{1, 0, 0, ""}};
    for (uint16_t t = 1; t <= 25; ++t) {
      const uint8_t category = t <= 20 ? 1 : 2;
      if (t == 21) marks.push_back({2, 0, 0, ""});
      std::string name = t == 20 ? "Zebra crossing" : "Subject " + std::to_string(t);
      records.push_back({name, category, t, 0, kNoUsualMark});
      marks.push_back({category, t, 1, "KEEP"});
    }
    WriteTopics({}, records);
    WriteMarks(marks);
  }
  std::vector<TopicMarkRecord> Marks() { return DecodeTopicMarks(FileText("PCPROG.TMK")); }
  std::vector<char> UsualMarks() {
    CategoryNameTable names;
    std::vector<TopicRecord> records;
    ReadTopicListFile("PCPROG.TOP", names, records);
    std::vector<char> marks;
    for (const TopicRecord& r : records) marks.push_back(r.usualMark);
    return marks;
  }
  // Runs the screen on the keys given so far, which end with the Esc that leaves it.
  void Mark() {
    Esc();
    EXPECT_TRUE(MarkTopics());
    EXPECT_FALSE(fake.KeyWaiting());
  }

  const std::vector<TopicMarkRecord> kSmallMarks = {
      {1, 0, 0, ""}, {1, 1, 9, "KEEP"},  {1, 2, 3, "KEEP"}, {1, 3, 1, "KEEP"},
      {2, 0, 0, ""}, {2, 4, 12, "KEEP"}, {2, 5, 2, "KEEP"}};
};

TEST_F(TopicMarksTest, TheScreenShowsCategoriesTopicsCountsAndMarks) {
  WriteSmall();
  fake.Then([&] {
    EXPECT_EQ(Text(3, 30, 10), "Topic name");
    EXPECT_EQ(Text(3, 42, 3), "Top");
    EXPECT_EQ(Text(3, 47, 6), "Closed");
    EXPECT_EQ(Text(3, 54, 4), "Msgs");
    EXPECT_EQ(Text(3, 60, 4), "Mark");
    EXPECT_EQ(Cell(30, 3).attr, ui::Colour(ui::kHeadingColour));
    EXPECT_EQ(Row(4),
              std::string(28, '\xFA') + "Category 1: Turbo Pascal" + std::string(28, '\xFA'));
    EXPECT_EQ(Cell(1, 4).attr, ui::Colour(ui::kLabelColour));
    EXPECT_EQ(Row(5), ui::PadLeft("Units and overlays", 39) + "    1" + std::string(9, ' ') +
                          "   9" + "  " + ui::PadRight("KEEP", 21));
    EXPECT_EQ(Text(6, 20, 40), std::string(8, ' ') + "Serial ports    2  Closed    3  ");
    EXPECT_EQ(Cell(1, 5).attr, ui::Colour(ui::kListColour));
    EXPECT_EQ(Cell(60, 5).attr, ui::Colour(ui::kFormValueColour));
    EXPECT_EQ(Row(8), std::string(29, '\xFA') + "Category 2: C and C++" + std::string(30, '\xFA'));
    EXPECT_EQ(Text(9, 54, 4), "  12");
    EXPECT_EQ(Row(11), std::string(80, ' '));  // past the last record
    EXPECT_EQ(Row(19), std::string(80, '\xC4'));
    EXPECT_EQ(Text(20, 3, 8), "Esc Exit");
    EXPECT_NE(Row(24).find("Ctrl-PgUp/Dn Move to top/bottom"), std::string::npos);
    EXPECT_NE(Row(24).find("S Search for topic"), std::string::npos);
    // The cursor starts on the first topic, in the mark column.
    EXPECT_EQ(ui::ScreenCursorColumn(), 60);
    EXPECT_EQ(ui::ScreenCursorRow(), 5);
  });
  Mark();
}

TEST_F(TopicMarksTest, MarkKeysRewriteTheRecordAndLeavingUpdatesTheUsualMarks) {
  WriteSmall();
  Key("IPnAL");  // each moves down, over the second category's start
  Scan(scan::kUp);
  Key("K");
  fake.Then([&] {
    EXPECT_EQ(Text(5, 60, 3), "IGN");
    EXPECT_EQ(Text(6, 60, 7), "IGN PER");
    EXPECT_EQ(Text(10, 60, 4), "LAST");
  });
  Mark();
  std::vector<TopicMarkRecord> want = kSmallMarks;
  want[1].mark = "IGN";
  want[2].mark = "IGN PER";
  want[3].mark = "NEW";
  want[6].mark = "LAST";
  EXPECT_EQ(FileText("PCPROG.TMK"), EncodeTopicMarks(want));
  EXPECT_TRUE(Entry().ActivityFlags[settings::kTopicsMarkedFlag]);
  EXPECT_EQ(UsualMarks(), (std::vector<char>{'I', 'I', 'N', 'K', 'K'}));

  // "ALL" after "IGN PER" leaves the usual mark; only "KEEP" marks clear flag 3.
  Key("AKKKK");
  Mark();
  EXPECT_EQ(Marks()[1].mark, "ALL");
  EXPECT_EQ(UsualMarks(), (std::vector<char>{'I', 'I', 'N', 'K', 'K'}));
  EXPECT_TRUE(Entry().ActivityFlags[settings::kTopicsMarkedFlag]);
  Key("K");
  Mark();
  EXPECT_EQ(FileText("PCPROG.TMK"), EncodeTopicMarks(kSmallMarks));
  EXPECT_FALSE(Entry().ActivityFlags[settings::kTopicsMarkedFlag]);
}

TEST_F(TopicMarksTest, TypedMarksAreTakenOnlyWhenValid) {
  struct Case {
    const char* keys;  // the mark key, what is typed, the key that ends the field
    const char* mark;
  };
  const Case cases[] = {
      {"D<870301\r", "DAT<870301"},
      {"D<840301\r", "KEEP"},
      {"D<8703\r", "KEEP"},
      {"D<870301\x1b", "KEEP"},
      {"U"
       "G.HOLLIS\r",
       "AUT=G.HOLLIS"},
      {"uABCDEFGHIJKLMNOP\r", "AUT=ABCDEFGHIJKL"},  // no more than 12 can be typed
      {"U\r", "KEEP"},
      {"#100-9\r", "100-109"},
      {"#59-41\r", "41-59"},
      {"#-5\r", "KEEP"},
      {"#37\r", "37"},
  };
  WriteSmall();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteMarks(kSmallMarks);
    Key(c.keys);
    Mark();
    EXPECT_EQ(Marks()[1].mark, c.mark);
  }
}

TEST_F(TopicMarksTest, TypedMarksStartFromTheCurrentMarkOrTheLastDate) {
  WriteSmall();
  Key("D");
  fake.Then([&] {
    EXPECT_EQ(Text(5, 60, 21), ui::PadRight("DAT", 21));
    EXPECT_TRUE(fake.ScreenContains("DAT<870301 Read msgs before March 1, 1987"));
  });
  Key("<870301\r");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("S Search for topic")); });
  Scan(scan::kDown);
  Key("D\r");          // the date accepted last
  Key("#41-59\r#\r");  // the range as it stands
  Scan(scan::kDown);
  Key("UKPL\rU\r");
  Mark();
  std::vector<TopicMarkRecord> marks = Marks();
  EXPECT_EQ(marks[1].mark, "DAT<870301");
  EXPECT_EQ(marks[2].mark, "41-59");
  EXPECT_EQ(marks[3].mark, "AUT=KPL");
}

TEST_F(TopicMarksTest, CategoryMovesLandOnTheTopicTheyShow) {
  WriteLong();
  Scan(scan::kCtrlPgDn);  // the last record, 27
  Key("9");               // the last topic of the first category, 21
  Key("9");  // the first category: its first topic, 2, centred as far as the top allows
  fake.Then([&] { EXPECT_EQ(ui::ScreenCursorRow(), 5); });
  Key("I");  // 2, then down to 3
  Key("3");  // the first topic of the next category, 23
  Key("N");
  Scan(scan::kPgUp);  // back to the top: the cursor row stays, on record 9
  Key("L");
  Scan(scan::kCtrlPgUp);
  Scan(scan::kUp);  // at the top already
  Key("A");
  Mark();
  std::vector<TopicMarkRecord> marks = Marks();
  ASSERT_EQ(marks.size(), 27u);
  for (size_t k = 0; k < marks.size(); ++k) {
    const char* want = k == 1 ? "ALL" : k == 8 ? "LAST" : k == 22 ? "NEW" : "KEEP";
    if (marks[k].topic != 0) {
      EXPECT_EQ(marks[k].mark, want) << "record " << k + 1;
    }
  }
}

TEST_F(TopicMarksTest, SearchWrapsRoundToTheCurrentTopic) {
  WriteLong();
  Key("S");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("Search string:"));
    EXPECT_TRUE(fake.ScreenContains("Esc Exit without searching"));
  });
  Key("zebra\r");  // record 21, below the table: it comes to the middle
  fake.Then([&] {
    EXPECT_EQ(Text(10, 26, 14), "Zebra crossing");
    EXPECT_EQ(ui::ScreenCursorRow(), 10);
  });
  Key("\x13");  // Ctrl-S: only the current topic has it, found after a full cycle
  Key("I");
  Mark();
  EXPECT_EQ(Marks()[20].mark, "IGN");
  EXPECT_EQ(Marks()[19].mark, "KEEP");
}

TEST_F(TopicMarksTest, ReplyStartsAFormForTheTopicUnlessItIsClosed) {
  WriteSmall();
  mail::state.CurrentMessageStart = 5;  // the reader's last message, in a base closed by now
  mail::state.CurrentMessageEnd = 9;
  Scan(scan::kDown);
  Key("R");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Category 1 Topic 2 is closed.")); });
  Key(" ");
  Scan(scan::kUp);
  Key("R");
  Key("Hello.");
  Esc();  // saved
  fake.Then([&] { EXPECT_EQ(Text(3, 30, 10), "Topic name"); });
  Mark();
  EXPECT_EQ(mail::state.CurrentMessageStart, 0);
  auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].record.category, 1);
  EXPECT_EQ(items[0].record.topic, 1);
  EXPECT_FALSE(items[0].record.isNewTopic);
  EXPECT_EQ(items[0].record.toAddress, "");
  EXPECT_EQ(items[0].text, "\x14\r\nHello.\r\n");
}

TEST_F(TopicMarksTest, AMissingOrEmptyMarkFileIsSaid) {
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Topic mark file not found.")); });
  Key(" ");
  EXPECT_FALSE(MarkTopics());
  WriteMarks({});
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("There are no topics to be marked.")); });
  Key(" ");
  EXPECT_FALSE(MarkTopics());
  EXPECT_FALSE(fake.KeyWaiting());
  EXPECT_FALSE(dos::FileExists("PCPROG.TMK"));
}

TEST_F(TopicMarksTest, TheWholeListMarksEveryTopicAfterAsking) {
  WriteSmall();
  // Marks of the check: the user is asked; Esc keeps them.
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("Topics have already been marked"));
    EXPECT_TRUE(fake.ScreenContains("with the \"M\" option."));
    EXPECT_TRUE(fake.ScreenContains("Overwrite previous marks"));
  });
  Esc();
  EXPECT_FALSE(ConfirmMarkOrigin(kWholeListOrigin));
  EXPECT_EQ(FileText("PCPROG.TMK"), EncodeTopicMarks(kSmallMarks));
  EXPECT_EQ(Entry().TopicMarkOrigin, kCheckOrigin);

  Key("x\r");  // other keys are ignored
  EXPECT_TRUE(ConfirmMarkOrigin(kWholeListOrigin));
  EXPECT_EQ(Entry().TopicMarkOrigin, kWholeListOrigin);
  const std::vector<TopicMarkRecord> whole = {
      {1, 0, 0, ""}, {1, 1, kNoCount, "KEEP"}, {1, 2, kNoCount, "KEEP"}, {1, 3, kNoCount, "KEEP"},
      {2, 0, 0, ""}, {2, 4, kNoCount, "KEEP"}, {2, 5, kNoCount, "KEEP"}};
  EXPECT_EQ(FileText("PCPROG.TMK"), EncodeTopicMarks(whole));

  // Marks of the same origin are kept without a question; they show no counts.
  WriteMarks({{1, 0, 0, ""}, {1, 1, kNoCount, "NEW"}});
  EXPECT_TRUE(ConfirmMarkOrigin(kWholeListOrigin));
  EXPECT_EQ(Marks()[1].mark, "NEW");
  fake.Then([&] { EXPECT_EQ(Text(5, 40, 20), "    1" + std::string(15, ' ')); });
  Mark();
}

}  // namespace
}  // namespace quillon::board

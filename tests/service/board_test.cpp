// The Bulletin Boards of the GuildHouses as the system reads them: the demo world, entering a
// board, categories, the new-message summaries, the topic index, the listings with their
// selectors and read marks, the known questions, and the messages of every new day.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "core/board_chatter.h"
#include "core/board_store.h"
#include "core/service.h"
#include "service/board_driver.h"

namespace quillon::orviad {
namespace {

using testing::BoardCall;
using testing::CallDriver;
using testing::LineBack;
using testing::Lines;
using testing::Listed;
using testing::ListedMessages;
using testing::SeedPath;

// Each test gets its own in-memory service built from the seed world. SetUp posts the daily
// messages for the date a default CallOptions carries, so every call in a test starts from the
// same boards.
class Boards : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service_.Ok()) << service_.Error();
    // The messages are posted here, before any call is made.
    // EveryDayOfTheServiceBringsAFewMessages counts them for the default date and then adds one
    // more day of its own.
    ASSERT_TRUE(PostDailyMessages(service_.db(), CallOptions().today));
  }

  // Count returns the first column of the first row. It returns -1 when no row comes back, so an
  // EXPECT_GE against the result also fails when the query yields nothing.
  std::int64_t Count(const std::string& sql) {
    Statement query = service_.db().Prepare(sql);
    return query.Step() ? query.Int(0) : -1;
  }

  // The numbers of the messages of a topic for which `keep` holds, as the store has them.
  template <class Keep>
  std::vector<Listed> Stored(const std::string& page, int category, int topic, Keep keep) {
    // The board is opened for member HRQ93861 on `page`. The result keeps the order Messages
    // returns, and the listing tests compare vectors in order, so that order is also the one the
    // service must list in.
    Board board(service_.db(), page, "HRQ93861");
    std::vector<Listed> listed;
    for (const BoardMessage& m : board.Messages(category, topic)) {
      if (keep(m)) listed.push_back(Listed{category, topic, m.number});
    }
    return listed;
  }

  // ":memory:" gives each fixture its own database, so read marks and posted messages never pass
  // from one test to the next.
  Service service_{":memory:", SeedPath()};
};

// ---- The demo world ----

TEST_F(Boards, TheDemoWorldHasBoardsWorthReading) {
  EXPECT_GE(Count("SELECT COUNT(DISTINCT page) FROM board_categories"), 3);
  // MIN over the per-page category counts requires every page with a board to have at least three
  // categories, not just one of them.
  EXPECT_GE(Count("SELECT MIN(n) FROM (SELECT COUNT(*) AS n FROM board_categories GROUP BY page)"),
            3);
  EXPECT_GE(Count("SELECT COUNT(*) FROM board_topics"), 36);
  EXPECT_GE(Count("SELECT COUNT(*) FROM board_messages"), 250);
  EXPECT_GE(Count("SELECT COUNT(DISTINCT author_id) FROM board_messages"), 12);
  EXPECT_GE(Count("SELECT COUNT(DISTINCT posted_date) FROM board_messages"), 40);
  // The text comparison with '911213' leaves out what SetUp posted for the demo's day, so the
  // latest remaining date must be exactly 911212.
  EXPECT_EQ(Count("SELECT MAX(posted_date) FROM board_messages WHERE posted_date < '911213'"),
            911212)
      << "the world's messages reach the day before the demo's date";
  EXPECT_GE(Count("SELECT COUNT(*) FROM board_categories WHERE restricted != 0"), 1);
  EXPECT_GE(Count("SELECT COUNT(*) FROM board_topics WHERE closed != 0"), 2);
  // 39 is the same limit the seed enforces for titles and the width of the name column the index
  // is read with.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM board_topics WHERE length(title) > 39"), 0);
  // Each message numbered above 1 must find its predecessor in the same page, category and topic.
  // Any message without one is a gap, so the count must be 0.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM board_messages m WHERE NOT EXISTS(SELECT 1 FROM"
                  " board_messages p WHERE p.page = m.page AND p.category = m.category"
                  " AND p.topic = m.topic AND p.number = m.number - 1) AND m.number > 1"),
            0)
      << "messages are numbered from 1 without gaps";

  // The same seed builds the same world.
  Service again(":memory:", SeedPath());
  // Dump joins all eight columns of every message in key order. The date filter leaves out what
  // SetUp posted, which `again` never received.
  auto Dump = [](Service& s) {
    std::string dump;
    Statement all = s.db().Prepare(
        "SELECT page, category, topic, number, author_id, posted_date, posted_time, body"
        " FROM board_messages WHERE posted_date < '911213' ORDER BY page, category, topic, number");
    while (all.Step()) {
      for (int i = 0; i < 8; ++i) dump += all.Text(i) + "|";
    }
    return dump;
  };
  // EXPECT_TRUE on == prints only the result on failure, not the two dumps.
  EXPECT_TRUE(Dump(service_) == Dump(again));
}

// Each case appends bad records to a valid guildhouse and category. The error must name the line
// where the offending record begins.
TEST(BoardSeed, BadBoardRecordsAreReportedWithTheirLine) {
  struct Case {
    const char* records;
    const char* error;
  };
  const std::string house =
      "[guildhouse]\npage: 5\nname: G\nlibrary: no\nwelcome: W\n\n[category]\npage: 5\nnumber: "
      "1\nname: C\n\n";
  for (Case c : {
           Case{"[topic]\npage: 5\ncategory: 1\nnumber: 1\ntitle: "
                "A title that is far too long for the list\n",
                "line 12: a title has at most 39 characters"},
           Case{"[topic]\npage: 5\ncategory: 1\nnumber: 1\ntitle: T\n\n[message]\npage: 5\n"
                "category: 1\ntopic: 1\nfrom: A1 A\ndate: 911332\ntime: 10:00\ntext: x\n",
                "line 18: the date must be YYMMDD"},
           Case{"[profile]\nuser: A1\npage: 5\nmode: loud\n",
                "line 12: the mode is \"menu\" or \"brief\""},
           Case{"[topic]\npage: 5\ncategory: 1\nnumber: 1\ntitle: T\ngenerate: many\n",
                "line 12: \"generate\" takes a number up to 1000"},
           Case{"[topic]\npage: 5\ncategory: 7\nnumber: 1\ntitle: T\n", "line 12: [topic]"},
       }) {
    // The process id in the name keeps parallel test processes that share TempDir from writing the
    // same file.
    std::string path = ::testing::TempDir() + "board_" + std::to_string(getpid()) + ".seed";
    {
      std::FILE* file = std::fopen(path.c_str(), "w");
      std::fputs((house + c.records).c_str(), file);
      std::fclose(file);
    }
    Service service(":memory:", path);
    EXPECT_FALSE(service.Ok()) << c.records;
    // The error is matched with find, so it may carry more text after the line number and reason.
    EXPECT_NE(service.Error().find(c.error), std::string::npos) << service.Error();
    // The file is removed after each case; the next case writes the same path anew.
    std::remove(path.c_str());
  }
}

// ---- Entering, leaving, categories ----

TEST_F(Boards, ChoiceOneOfAGuildHouseIsItsBoardWithTheCategoryInThePrompt) {
  // Three ways must reach category 1 of page 615: the choice on the log-on line, the choice typed
  // at the page prompt, or an M jump from the top page.
  struct Way {
    const char* logOn;
    const char* command;
  };
  for (Way way : {Way{"HRQ93861,MOSSFERN,615;1", nullptr}, Way{"HRQ93861,MOSSFERN,615", "1"},
                  Way{"HRQ93861,MOSSFERN", "M615;1"}}) {
    CallDriver line(service_);
    // "?" matches the page prompt and the category prompt alike, so one call of LogOn serves every
    // way.
    ASSERT_TRUE(line.LogOn(way.logOn, "?")) << line.output();
    if (way.command != nullptr) {
      ASSERT_TRUE(line.Command(way.command, "1 ?")) << way.command;
    }
    EXPECT_TRUE(line.output().ends_with("\r\nCategory 1  Turbo Pascal\r\n1 ?")) << line.output();
    EXPECT_NE(line.output().find("\r\nWelcome to the PC Programmers Bulletin Board\r\n"),
              std::string::npos);
    // EXI leaves the board and returns to the GuildHouse page prompt.
    EXPECT_TRUE(line.Command("EXI", "P 615?"));
  }
}

// The prompt in each case shows the category in force afterwards. HRQ93861 is refused category 4
// and stays in 1, while MVB55102 gets it, so availability depends on the member.
TEST_F(Boards, SetChangesTheCategoryUnlessItIsMissingOrNotAvailable) {
  struct Case {
    const char* user;
    const char* command;
    const char* lineBack;
    const char* prompt;
  };
  for (Case c : {
           Case{"HRQ93861,MOSSFERN", "SET 2", "Category 2  C and Assembler", "2 ?"},
           Case{"HRQ93861,MOSSFERN", "SET 4", "Category 4 not Available", "1 ?"},
           Case{"HRQ93861,MOSSFERN", "SET 9", "No Category 9 on this board.", "1 ?"},
           Case{"HRQ93861,MOSSFERN", "SET", "Enter SET and a category number; CAT lists them.",
                "1 ?"},
           Case{"MVB55102,TIDEPOOL", "SET 4", "Category 4  Sysops' Corner", "4 ?"},
       }) {
    BoardCall board(service_, std::string(c.user) + ",615;1");
    std::string out = board.Command(c.command, c.prompt);
    // LineBack(out, 1) is the last full line before the prompt, where the service writes its
    // answer.
    EXPECT_EQ(LineBack(out, 1), c.lineBack) << c.command;
  }
}

TEST_F(Boards, CatListsEveryCategoryByNumber) {
  BoardCall board(service_, "HRQ93861,MOSSFERN,615;1");
  std::vector<std::string> numbered;
  // A line is kept when its second character is a digit, as with the right-aligned " 1" to " 4".
  // The restricted category 4 therefore still shows in CAT, unlike in NEW ALL.
  for (const std::string& line : Lines(board.Command("CAT"))) {
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[1])))
      numbered.push_back(line);
  }
  EXPECT_EQ(numbered, (std::vector<std::string>{" 1  Turbo Pascal", " 2  C and Assembler",
                                                " 3  Hardware and Ports", " 4  Sysops' Corner"}));
}

// ---- New-message summaries ----

// A NEW line: count, closed, topic, title.
struct News {
  int count;
  bool closed;
  int topic;
  std::string title;
  // The defaulted == lets a whole summary line be checked in one EXPECT_EQ.
  bool operator==(const News&) const = default;
};

// A line counts only if its first word starts with a digit and the word "topic" follows later. Any
// whole word "closed" before "topic" sets the flag. The topic number loses its last character, and
// the title loses the blank and one more character in front and one character at the end.
std::vector<News> NewsLines(const std::string& text) {
  std::vector<News> news;
  for (const std::string& line : Lines(text)) {
    std::istringstream words(line);
    std::string count, word;
    words >> count;
    if (count.empty() || !std::isdigit(static_cast<unsigned char>(count[0]))) continue;
    bool closed = false;
    while (words >> word && word != "topic") closed = closed || word == "closed";
    // A line that runs out of words before "topic" yields no entry.
    if (word != "topic") continue;
    std::string number, rest;
    words >> number;
    std::getline(words, rest);
    news.push_back(News{std::stoi(count), closed, std::stoi(number.substr(0, number.size() - 1)),
                        rest.substr(2, rest.size() - 3)});
  }
  return news;
}

TEST_F(Boards, NewSummariesListTopicsWithNewsAndTheirCategories) {
  BoardCall board(service_, "HRQ93861,MOSSFERN,615;1");
  std::string all = board.Command("NEW ALL");
  std::vector<std::string> headings;
  for (const std::string& line : Lines(all)) {
    // The first ten characters keep "Category N" and drop the category's name.
    if (line.rfind("Category ", 0) == 0) headings.push_back(line.substr(0, 10));
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"Category 1", "Category 2", "Category 3"}))
      << "the restricted category is left out\n"
      << all;

  // After SET 2, a plain NEW covers only the current category.
  board.Command("SET 2", "2 ?");
  std::vector<News> news = NewsLines(board.Command("NEW", "2 ?"));
  ASSERT_EQ(news.size(), 4u);
  EXPECT_EQ(news[0].topic, 1);
  EXPECT_EQ(news[0].title, "Fastest way to clear the screen");
  EXPECT_EQ(news[0].count, 7) << "the member's own message is not new";
  // The closed topic still appears in the summary, with its flag set.
  EXPECT_EQ(news[3], (News{4, true, 4, "The optimiser bug in C 5.1"}));

  // Browsing category 2 without pauses marks all of it read, so the next NEW has nothing to list
  // and answers with a sentence.
  board.Command("BRO NOR CAT=2", "2 ?");
  std::string none = board.Command("NEW", "2 ?");
  EXPECT_TRUE(NewsLines(none).empty()) << none;
  EXPECT_EQ(LineBack(none, 1), "There are no new messages in Category 2.");
}

// ---- The topic index ----

TEST_F(Boards, TheIndexComesInPagesWithTheClosedMarkInItsColumn) {
  BoardCall board(service_, "HRQ93861,MOSSFERN,615;1");
  // The log-on output is discarded so that `text` holds only the index.
  board.line().Take();
  board.line().Send("IND\r");
  ASSERT_TRUE(board.line().WaitForPrompt("Enter #, <P>revious, <C>ontinue or <Q>uit?"));
  std::string text = board.line().Take();
  // Appending "\n" makes the paging prompt a complete line, so LineBack(…, 1) returns the prompt
  // itself.
  EXPECT_EQ(LineBack(text + "\n", 1).rfind("Enter #, <P", 0), 0u);
  text += board.Command("C");
  text.erase(text.rfind("\r\n"));  // the prompt line is not part of the index

  // Read as the whole-list refresh does: headings, then number, 39 columns of name, "C" at 47.
  int category = 0;
  std::vector<std::string> topics;
  for (const std::string& line : Lines(text)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "Category") {
      words >> category;
    } else if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0])) &&
               category != 0) {
      // `rest` starts at the first non-blank after the number. A rest shorter than 47 characters
      // counts as open. For example, "2/4 closed The optimiser bug in C 5.1" comes from a row with
      // 'C' at rest[46].
      std::string rest = line.substr(line.find_first_not_of(' ', line.find(first) + first.size()));
      bool closed = rest.size() >= 47 && rest[46] == 'C';
      std::string name = rest.substr(0, 39);
      // Trailing blanks of the 39-column name are cut, so padded names compare equal to the
      // titles.
      name = name.substr(0, name.find_last_not_of(' ') + 1);
      topics.push_back(std::to_string(category) + "/" + first + (closed ? " closed " : " ") + name);
    }
  }
  // Both pages of the index together must give exactly twelve rows, only from lines under a
  // "Category" heading.
  EXPECT_EQ(topics.size(), 12u) << ::testing::PrintToString(topics) << text;
  EXPECT_NE(std::find(topics.begin(), topics.end(), "2/4 closed The optimiser bug in C 5.1"),
            topics.end());
  EXPECT_NE(std::find(topics.begin(), topics.end(), "1/1 Serial port without the BIOS"),
            topics.end());
}

// ---- Listings ----

TEST_F(Boards, BrowseListsEveryNewMessageOnceForEachMember) {
  // The expected listing runs through categories 1 to 3 in Topics order and leaves out the
  // member's own messages. The browse must match that exactly, order included, with the restricted
  // category 4 absent.
  BoardCall demo(service_, "HRQ93861,MOSSFERN,615;1");
  std::string first = demo.Command("BRO NOR");
  std::vector<Listed> listed = ListedMessages(first);
  std::vector<Listed> expected;
  for (int category : {1, 2, 3}) {
    Board board(service_.db(), "615", "HRQ93861");
    for (const BoardTopic& topic : board.Topics(category)) {
      for (Listed m : Stored("615", category, topic.number,
                             [](const BoardMessage& m) { return m.authorId != "HRQ93861"; })) {
        expected.push_back(m);
      }
    }
  }
  EXPECT_EQ(listed, expected);
  EXPECT_NE(first.find("\r\nSub: Fastest way to clear the screen\r\n"), std::string::npos);
  EXPECT_NE(first.find("\r\nMVB55102 [Morris Penhale]\r\n"), std::string::npos);
  EXPECT_TRUE(first.ends_with("\r\n\r\n\r\n1 ?")) << "two empty lines before the prompt";

  // The first browse marked everything it listed as read, so a second one finds nothing.
  EXPECT_EQ(LineBack(demo.Command("BRO NOR"), 1), "There are no new messages to browse.");
  // board_reads holds one row per listed message for the member.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM board_reads WHERE user_id = 'HRQ93861'"),
            static_cast<std::int64_t>(expected.size()));

  // TST10001 has read marks of its own, so HRQ93861's browse leaves that member's news in place.
  // CAT=2-3 restricts the listing to a range of categories.
  BoardCall other(service_, "TST10001,BRAMBLE,615;1");
  std::vector<Listed> theirs = ListedMessages(other.Command("BRO NOR CAT=2-3"));
  ASSERT_FALSE(theirs.empty());
  EXPECT_TRUE(std::all_of(theirs.begin(), theirs.end(),
                          [](const Listed& m) { return m.category == 2 || m.category == 3; }));
}

TEST_F(Boards, ReadTakesTopicsAndSelectors) {
  // All cases read as HRQ93861 in category 1 of page 615, and the expected listings come straight
  // from the store.
  auto all = [](const BoardMessage&) { return true; };
  struct Case {
    const char* command;
    std::vector<Listed> expected;
  };
  std::vector<Listed> topic2 = Stored("615", 1, 2, all);
  std::vector<Listed> both = Stored("615", 1, 1, all);
  both.insert(both.end(), topic2.begin(), topic2.end());
  for (Listed& m : both) m.category = 0;  // no heading without CAT=
  // plain zeroes the category because, without CAT=, ListedMessages records no heading and reports
  // category 0.
  auto plain = [](std::vector<Listed> v) {
    for (Listed& m : v) m.category = 0;
    return v;
  };
  for (const Case& c : std::vector<Case>{
           {"REA 2 NOR", plain(topic2)},
           {"REA 2 ALL NOR", plain(topic2)},
           {"REA 1-2 NOR", both},
           {"REA 2 LAST NOR", plain({topic2.back()})},
           {"REA 2 2-3 NOR", plain({topic2[1], topic2[2]})},
           {"REA 2 3 NOR", plain({topic2[2]})},
           {"REA 2 AUT=kpl NOR",
            plain(Stored("615", 1, 2,
                         [](const BoardMessage& m) { return m.authorId.rfind("KPL", 0) == 0; }))},
           {"REA 2 DAT>911020 NOR",
            plain(Stored("615", 1, 2, [](const BoardMessage& m) { return m.date > "911020"; }))},
           {"REA 2 DAT<911020 NOR",
            plain(Stored("615", 1, 2, [](const BoardMessage& m) { return m.date < "911020"; }))},
           {"REA 2 DAT=911003 NOR",
            plain(Stored("615", 1, 2, [](const BoardMessage& m) { return m.date == "911003"; }))},
           {"REA 2 MAR NOR", {}},
           {"REA ALL NEW MAR NOR CAT=1-99",
            Stored("615", 2, 1, [](const BoardMessage& m) { return m.authorId != "HRQ93861"; })},
       }) {
    // Each case opens a new call on the same service_, so read marks from earlier cases carry into
    // later ones and the order of the cases matters.
    BoardCall board(service_, "HRQ93861,MOSSFERN,615;1");
    std::string out = board.Command(c.command);
    EXPECT_EQ(ListedMessages(out), c.expected) << c.command << "\n" << out;
  }
  // NEW after reading part of a topic lists the rest (the cases above read it all for HRQ93861).
  BoardCall board(service_, "TST10001,BRAMBLE,615;1");
  // Since numbering starts at 1 without gaps, messages 1-3 are topic2[0..2]. NEW must then start
  // at index 3, the fourth message.
  board.Command("REA 2 1-3 NOR");
  EXPECT_EQ(ListedMessages(board.Command("REA 2 NEW NOR")),
            plain(std::vector<Listed>(topic2.begin() + 3, topic2.end())));
}

TEST_F(Boards, ReadingAMissingTopicOrWithBadWordsIsAnswered) {
  BoardCall board(service_, "HRQ93861,MOSSFERN,615;1");
  board.line().Send("REA 44 NEW NOR\r");
  // A missing topic gets its own prompt, which takes a bare CR before the category prompt returns.
  ASSERT_TRUE(board.line().WaitForPrompt("Topic 44 is not available, press <CR>?"));
  EXPECT_TRUE(board.line().Command("", "1 ?"));
  for (const char* bad : {"REA 2 SOON NOR", "REA X", "REA 2 DAT<911399", "BRO LATER"}) {
    std::string out = board.Command(bad);
    // Each rejection is the line before the last full line, so LineBack(out, 2) must begin with
    // "Unrec". In "911399" the month 13 is not a valid YYMMDD.
    EXPECT_EQ(LineBack(out, 2).rfind("Unrec", 0), 0u) << bad << "\n" << out;
  }
}

// Without NOR, each message is followed by the pause prompt: CR shows the next one and Q stops the
// listing.
TEST_F(Boards, WithoutNorTheListingAsksAfterEachMessage) {
  const std::string pause = "<CR> for the next message, Q to stop?";
  BoardCall board(service_, "HRQ93861,MOSSFERN,615;1");
  board.line().Take();
  board.line().Send("REA 2\r");
  ASSERT_TRUE(board.line().WaitForPrompt(pause));
  // {0, 2, 1} is message 1 of topic 2, listed with no category heading.
  EXPECT_EQ(ListedMessages(board.line().Take()), (std::vector<Listed>{{0, 2, 1}}));
  ASSERT_TRUE(board.line().Command("", pause));
  EXPECT_EQ(ListedMessages(board.line().Take()), (std::vector<Listed>{{0, 2, 2}}));
  board.Command("Q");
  // Only messages 1 and 2 were shown before Q, so message 3 is the first one still new.
  EXPECT_EQ(ListedMessages(board.Command("REA 2 NEW NOR")).front(), (Listed{0, 2, 3}))
      << "what was not shown stays new";
}

TEST_F(Boards, ALongListingStopsAndTheRestStaysNew) {
  Board writer(service_.db(), "615", "KPL20417");
  // 1500 bodies of 200 bytes come to 300,000 bytes, just under the 307,200-byte bound below. That
  // leaves under five bytes a message for header lines, so a complete listing cannot fit and the
  // service has to stop it.
  std::vector<BoardMessage> flood(1500, BoardMessage{0, 1, 5, 0, "KPL20417", "Ada Whitcombe",
                                                     "911213", "12:00", std::string(200, 'x')});
  ASSERT_TRUE(writer.AddMessages(1, 5, flood));
  BoardCall board(service_, "HRQ93861,MOSSFERN,615;1");
  std::string first = board.Command("BRO NOR CAT=1");
  EXPECT_LT(first.size(), 300u * 1024);
  EXPECT_NE(first.find("The listing stops after "), std::string::npos);
  std::size_t listed = ListedMessages(first).size();
  // The second browse lists some but not all of the rest, and a third finds nothing, so stopped
  // listings leave exactly the unshown messages new.
  std::size_t rest = ListedMessages(board.Command("BRO NOR CAT=1")).size();
  EXPECT_GT(rest, 0u);
  EXPECT_LT(rest, 1500u);
  EXPECT_EQ(LineBack(board.Command("BRO NOR CAT=1"), 1), "There are no new messages to browse.")
      << listed << " + " << rest;
}

// ---- Known questions ----

TEST_F(Boards, FirstVisitsAskTheKnownQuestionsOnce) {
  struct Case {
    const char* page;
    const char* lineBack;  // contained in the line before the first prompt
    const char* answer;
  };
  // On page 730 the member is first asked to join; on pages 420 and 310 the first visit ends with
  // a different question, answered with "PRO NON".
  for (Case c : {Case{"730", "not a member", "Y"}, Case{"420", "Enter #, <C", "PRO NON"},
                 Case{"310", "BROwse, ", "PRO NON"}}) {
    for (int visit = 0; visit < 2; ++visit) {
      CallDriver line(service_);
      // "?" matches every first prompt, whichever question the page asks.
      ASSERT_TRUE(line.LogOn(std::string("HRQ93861,MOSSFERN,") + c.page + ";1", "?"));
      std::string first = line.Take();
      // On the second visit the member goes straight to category 1, so the answer from the first
      // visit was kept.
      if (visit == 1) {
        EXPECT_TRUE(first.ends_with("\r\n1 ?")) << first;
        EXPECT_EQ(LineBack(first, 1).rfind("Category 1  ", 0), 0u) << first;
        continue;
      }
      EXPECT_NE(LineBack(first, 1).find(c.lineBack), std::string::npos) << first;
      // " ?" waits for the category prompt "1 ?" that follows the answer.
      ASSERT_TRUE(line.Command(c.answer, " ?")) << line.output();
      EXPECT_EQ(LineBack(line.output(), 1).rfind("Category 1  ", 0), 0u) << line.output();
      EXPECT_TRUE(line.output().ends_with("\r\n1 ?"));
    }
  }
  // Another member is asked nothing.
  CallDriver line(service_);
  // TST10001 reaches page 730's category prompt straight from log-on, with no question asked.
  ASSERT_TRUE(line.LogOn("TST10001,BRAMBLE,730;1", "1 ?"));
}

TEST_F(Boards, AMemberWhoWillNotJoinStaysAtTheGuildHouse) {
  CallDriver line(service_);
  ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,730", "P 730?"));
  // Choice 1 asks the member to join. Anything but Y or N asks again, and N returns to the page
  // without writing a board_members row.
  ASSERT_TRUE(line.Command("1", "(Y/N)?"));
  ASSERT_TRUE(line.Command("maybe", "(Y/N)?"));
  ASSERT_TRUE(line.Command("N", "P 730?"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM board_members WHERE user_id = 'HRQ93861'"), 0);
}

TEST_F(Boards, TheMenuTakesItsChoices) {
  BoardCall board(service_, "HRQ93861,MOSSFERN,420;1");
  // On page 420, menu choice 1 answers with a new-message summary of five topic lines, and choice
  // 5 goes back to the page prompt.
  std::string out = board.Command("1");
  EXPECT_EQ(NewsLines(out).size(), 5u) << out;
  EXPECT_TRUE(board.line().Command("5", "P 420?"));
}

// ---- Every day brings news ----

TEST_F(Boards, EveryDayOfTheServiceBringsAFewMessages) {
  // Today counts the messages posted on one date.
  auto Today = [&](const char* date) {
    return Count(std::string("SELECT COUNT(*) FROM board_messages WHERE posted_date = '") + date +
                 "'");
  };
  CallOptions options;
  // The same day twice checks that a second call on 911213 posts nothing more, keeping the count
  // within 16. The call on 911214 then posts the next day's messages.
  for (const char* day : {"911213", "911213", "911214"}) {
    options.today = day;
    BoardCall board(service_, "HRQ93861,MOSSFERN,615;1", options);
    std::vector<Listed> news = ListedMessages(board.Command("BRO NOR"));
    if (std::string(day) == "911214") {
      EXPECT_GE(news.size(), 2u) << "a member who read everything yesterday has news";
    }
  }
  EXPECT_GE(Today("911213"), 8);  // two to four on each of four boards
  EXPECT_LE(Today("911213"), 16);
  EXPECT_GE(Today("911214"), 8);
  // Each message from the demo's date on is joined to its topic and category; none may sit in a
  // closed topic or a restricted category.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM board_messages m JOIN board_topics t ON t.page = m.page"
                  " AND t.category = m.category AND t.number = m.topic"
                  " JOIN board_categories c ON c.page = m.page AND c.number = m.category"
                  " WHERE m.posted_date >= '911213' AND (t.closed != 0 OR c.restricted != 0)"),
            0)
      << "nobody writes in closed topics or restricted categories";
}

}  // namespace
}  // namespace quillon::orviad

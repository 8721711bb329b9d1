// The search over every message base, the mail and the input archives: words found in every
// place a message can hold them, as a whole-word search of the files finds them; an index that
// is damaged, missing or older than the files; the filters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "search/search_fixture.h"

namespace quillon::search {
namespace {

// The 1-based line of each header in the lines.
std::vector<int> Headers(const std::vector<BaseLine>& lines) {
  std::vector<int> headers;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].header) headers.push_back(static_cast<int>(k + 1));
  }
  return headers;
}

// What a whole-word search of the lines finds: the header line of every message that holds the
// word (lines from a header to the next header; separators only belong to none).
std::vector<std::string> GrepMessages(const std::string& file, const std::vector<BaseLine>& lines,
                                      const std::string& word) {
  const std::regex pattern("(^|[^A-Za-z0-9])" + word + "($|[^A-Za-z0-9])", std::regex::icase);
  std::vector<std::string> found;
  int header = 0;
  bool holds = false;
  auto close = [&] {
    if (header != 0 && holds) found.push_back(file + ":" + std::to_string(header));
  };
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& text = lines[k].text;
    if (lines[k].header) {
      close();
      header = static_cast<int>(k + 1);
      holds = false;
    } else if (text == " ************" || text == " ------------" || text == "=END=") {
      close();
      header = 0;
    }
    if (header != 0 && std::regex_search(text, pattern)) holds = true;
  }
  close();
  return found;
}

class SearchIndexTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    board_ = Joined({
        BoardMessage(2, 1, 1, "KPL20417 [Ada Whitcombe]", "Zorkmid exchange rates",
                     {"What do they cost today?"}),
        BoardMessage(2, 1, 2, "BXT11111 [Sam Orr]", "Zorkmid exchange rates",
                     {"zorkmid, said the dealer, is dear.", "That is all."}),
        BoardMessage(2, 1, 3, "KPL20417 [Ada Whitcombe]", "Zorkmid exchange rates",
                     {"Nobody knows", "the price of a ZORKMID"}),
        BoardMessage(3, 4, 1, "QQQ00001 [Jo Zorkmid]", "Star parties", {"Bring a flask."}),
        BoardMessage(3, 4, 2, "BXT11111 [Sam Orr]", "Star parties",
                     {"Zorkmids are plural; an xzorkmid is not one, nor a zork-mid."}),
        BoardMessage(3, 4, 3, "BXT11111 [Sam Orr]", "Star parties", {"Coins (zorkmid) count."}),
    });
    board_.push_back({" ************"});
    board_.push_back({"Category 3,  Topic 5  Message 1 of 1  870302 08:00", true});
    board_.push_back({"KPL20417 [Ada Whitcombe]"});
    board_.push_back({"Sub: Last words"});
    board_.push_back({""});
    board_.push_back({"the last zorkmid"});  // the file ends with the word
    mail_ = {
        {"P 200?REA"},
        {"Item 1021", true},
        {"Date: 870303 09:10"},
        {"From: KPL20417 Ada Whitcombe"},
        {"Sub: Zorkmid receipts"},
        {"To: J.DOE"},
        {""},
        {"Here they are."},
        {"=END="},
        {"Item 1022", true},
        {"Date: 870304 10:00"},
        {"From: BXT11111 Sam Orr"},
        {"Sub: Party"},
        {""},
        {"See you there; bring a zorkmid."},
        {"=END="},
    };
    WriteBase("PCPROG", board_);
    WriteBase(
        "ASTRO",
        Joined({BoardMessage(1, 7, 1, "KPL20417 [Ada Whitcombe]", "Lenses", {"No coins here."})}));
    WriteBase("MAIL", mail_);
  }

  std::vector<BaseLine> board_, mail_;
};

TEST_F(SearchIndexTest, FindsAWordWhereverAMessageHoldsItAsAWholeWordSearchDoes) {
  std::vector<std::string> expected = GrepMessages("PCPROG.MSG", board_, "zorkmid");
  for (const std::string& hit : GrepMessages("MAIL.MSG", mail_, "zorkmid")) expected.push_back(hit);
  // Subject, first and last word of a text, capitals, author, brackets, a file's last line,
  // a letter's subject and text; not "zorkmids", "xzorkmid" or "zork-mid".
  EXPECT_EQ(expected.size(), 8u);
  EXPECT_EQ(Find("zorkmid"), expected);
  EXPECT_EQ(Find("ZorkMid"), expected);
}

TEST_F(SearchIndexTest, PhrasesPrefixesAndSeveralWords) {
  const std::vector<int> board = Headers(board_);
  auto at = [&board](size_t message) { return "PCPROG.MSG:" + std::to_string(board[message]); };
  EXPECT_EQ(Find("\"said the dealer\""), std::vector<std::string>{at(1)});
  EXPECT_EQ(Find("\"the dealer said\""), std::vector<std::string>{});
  EXPECT_EQ(Find("zorkmids"), std::vector<std::string>{at(4)});
  EXPECT_EQ(Find("zork*").size(), 9u);  // the plural too
  EXPECT_EQ(Find("price zorkmid"), std::vector<std::string>{at(2)});
  EXPECT_EQ(Find("price flask"), std::vector<std::string>{});
  EXPECT_EQ(Find("zork mid"), std::vector<std::string>{at(4)});  // "zork-mid"
}

TEST_F(SearchIndexTest, FiltersByAuthorGuildHouseAndDate) {
  const std::vector<int> board = Headers(board_);
  auto at = [&board](size_t message) { return "PCPROG.MSG:" + std::to_string(board[message]); };
  EXPECT_EQ(Find("zorkmid author:whitcombe"),
            (std::vector<std::string>{at(0), at(2), at(6), "MAIL.MSG:2"}));
  EXPECT_EQ(Find("author:\"Jo Zorkmid\""), std::vector<std::string>{at(3)});
  EXPECT_EQ(Find("zorkmid in:mail"), (std::vector<std::string>{"MAIL.MSG:2", "MAIL.MSG:10"}));
  EXPECT_EQ(Find("coins in:B"), std::vector<std::string>{"ASTRO.MSG:3"});
  EXPECT_EQ(Find("coins in:astro"), std::vector<std::string>{"ASTRO.MSG:3"});
  EXPECT_EQ(Find("zorkmid since:870302 until:870303"),
            (std::vector<std::string>{at(6), "MAIL.MSG:2"}));
  EXPECT_EQ(Find("since:870304"), std::vector<std::string>{"MAIL.MSG:10"});
}

TEST_F(SearchIndexTest, TheQueryNeverLeavesTheMatch) {
  // Operators, quotes and SQL typed as words are looked for as words.
  EXPECT_EQ(Find("zorkmid OR flask").size(), 0u);
  EXPECT_EQ(Find("NEAR(zorkmid dealer)").size(), 0u);  // "near" is not in the text
  EXPECT_EQ(Find("dealer*").size(), 1u);
  EXPECT_EQ(Find("author:\"x') OR 1=1 --\"").size(), 0u);
  EXPECT_EQ(Find("zorkmid\" OR \"flask\"").size(), 0u);
  EXPECT_EQ(Find("words_1 MATCH zorkmid").size(), 0u);
}

TEST_F(SearchIndexTest, ShowsTheLineThatHoldsTheWord) {
  SearchQuery query;
  std::string error;
  ASSERT_TRUE(ParseQuery("dealer", query, error));
  SearchIndex index;
  std::vector<Hit> hits;
  ASSERT_TRUE(index.Search(query, AllSources(), hits, 10));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(MatchingLine(hits[0], query.Terms), "zorkmid, said the dealer, is dear.");
  EXPECT_EQ(hits[0].Subject, "Zorkmid exchange rates");
  EXPECT_EQ(hits[0].Author, "BXT11111 Sam Orr");
  EXPECT_EQ(hits[0].Date, "870301");
  EXPECT_EQ(hits[0].Number, 2);
}

TEST_F(SearchIndexTest, ADamagedOrForeignIndexIsMadeAfresh) {
  const std::vector<std::string> expected = Find("zorkmid");
  // Garbage, an index cut in half, an empty file, another program's database.
  std::string whole = FileText(kIndexFile);
  for (const std::string& bytes : {std::string(5000, 'x'), whole.substr(0, whole.size() / 2),
                                   std::string(), FileText(kIndexFile)}) {
    WriteFile(kIndexFile, bytes);
    EXPECT_EQ(Find("zorkmid"), expected);
  }
  // Pages overwritten in the middle of the file.
  std::string damaged = FileText(kIndexFile);
  for (size_t at = 4096; at + 512 < damaged.size(); at += 8192)
    damaged.replace(at, 512, 512, '\xA5');
  WriteFile(kIndexFile, damaged);
  EXPECT_EQ(Find("zorkmid"), expected);
  // Deleting it loses nothing.
  platform::dos::DeleteFile(kIndexFile);
  EXPECT_EQ(Find("zorkmid"), expected);
}

TEST_F(SearchIndexTest, ABaseChangedSinceIndexingIsReadAgain) {
  ASSERT_EQ(Find("zorkmid").size(), 8u);
  // The next capture replaced the mail; the board grew by a message.
  std::vector<BaseLine> mail = {{"P 200?REA"}, {"Item 2000", true}, {"From: X Y"}, {"Sub: Quokkas"},
                                {""},          {"No coins."},       {"=END="}};
  WriteBase("MAIL", mail);
  std::vector<BaseLine> board = board_;
  for (const BaseLine& line :
       BoardMessage(3, 5, 2, "BXT11111 [Sam Orr]", "Last words", {"Another zorkmid."}))
    board.push_back(line);
  WriteBase("PCPROG", board);
  std::vector<std::string> expected = GrepMessages("PCPROG.MSG", board, "zorkmid");
  EXPECT_EQ(Find("zorkmid"), expected);
  EXPECT_EQ(Find("quokkas"), std::vector<std::string>{"MAIL.MSG:2"});
  // A base that is gone is forgotten.
  platform::dos::DeleteFile("MAIL.MSG");
  EXPECT_EQ(Find("quokkas"), std::vector<std::string>{});
}

TEST_F(SearchIndexTest, ArchivesAreSearchedAndACopyOfAMessageCountsOnce) {
  // The reader's automatic save appended the whole base; S saved one message of another
  // capture, with the GuildHouse's name first and the line of dashes after it.
  std::string archive = mail::Expected(board_).message;
  archive +=
      "PC Programmers\r\nCategory 9,  Topic 2  Message 4 of 4  860101 10:00\r\n"
      "KPL20417 [Ada Whitcombe]\r\nSub: Old times\r\n\r\nA zorkmid in 1986.\r\n"
      "----------\r\n";
  WriteFile("INPUT.TXT", archive);
  std::vector<std::string> expected = Find("zorkmid");
  std::vector<std::string> hits = GrepMessages("PCPROG.MSG", board_, "zorkmid");
  for (const std::string& hit : GrepMessages("MAIL.MSG", mail_, "zorkmid")) hits.push_back(hit);
  const int savedHeader = static_cast<int>(board_.size()) + 2;
  hits.push_back("INPUT.TXT:" + std::to_string(savedHeader));
  EXPECT_EQ(expected, hits);
  // Once the base was replaced, its messages are found in the archive.
  WriteBase("PCPROG", Joined({BoardMessage(1, 1, 1, "A [B]", "New", {"Nothing."})}));
  EXPECT_EQ(Find("dealer"),
            std::vector<std::string>{"INPUT.TXT:" + std::to_string(Headers(board_)[1])});
}

TEST_F(SearchIndexTest, QueriesThatCannotBeUnderstood) {
  struct Case {
    const char* query;
    const char* error;
  };
  const Case cases[] = {
      {"", "Type the words to look for."},
      {"  --  ", "Type the words to look for."},
      {"\"zorkmid", "A quotation mark is not closed."},
      {"since:871399", "\"871399\" is not a date: write it as YYMMDD, such as 870301."},
      {"since:870305 until:870301", "The date after since: lies after the date after until:."},
  };
  for (const Case& c : cases) {
    SearchQuery query;
    std::string error;
    EXPECT_FALSE(ParseQuery(c.query, query, error)) << c.query;
    EXPECT_EQ(error, c.error) << c.query;
  }
  std::vector<Source> sources = AllSources();
  std::string error;
  EXPECT_FALSE(SelectSources("Knitting", sources, error));
}

}  // namespace
}  // namespace quillon::search

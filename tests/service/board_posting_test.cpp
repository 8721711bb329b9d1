// What members post on the boards, typed as the system types it: replies (with the messages
// others write meanwhile), new topics with their headers, messages sent by mail, ignored
// topics; what is posted is stored and shows in the next listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/board_chatter.h"
#include "core/board_store.h"
#include "core/mail_store.h"
#include "core/service.h"
#include "service/board_driver.h"

namespace quillon::orviad {
namespace {

using testing::BoardCall;
using testing::LineBack;
using testing::Listed;
using testing::ListedMessages;
using testing::SeedPath;

// Every test gets its own in-memory database, loaded from the seed.
class BoardPosting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service_.Ok()) << service_.Error();
    // The day's messages are posted for the date CallOptions gives by default. A BoardCall made
    // without options uses that same date.
    ASSERT_TRUE(PostDailyMessages(service_.db(), CallOptions().today));
  }

  // Types `lines` as a block ("*B", the lines, the break) at the ">" prompt and saves them
  // with "*S"; returns the output of "*S" up to `prompt`.
  std::string TypeBlock(BoardCall& board, const std::vector<std::string>& lines,
                        const std::string& prompt = "1 ?") {
    // A failed block is only reported, and "*S" is still sent, so the call reaches a prompt.
    EXPECT_TRUE(testing::TypeBlock(board.line(), lines));
    return board.Command("*S", prompt);
  }

  // The board is read straight from the database as member HRQ93861, the member the calls log on
  // as. Each call builds a fresh Board, so it always sees the current state.
  Board Demo(const std::string& page = "615") { return Board(service_.db(), page, "HRQ93861"); }

  Service service_{":memory:", SeedPath()};
};

// What the system reads after "*S" of a reply: from the line before the prompt how many others
// wrote meanwhile, and then the number of the new message from the 3rd to 7th lines back
// (without others, the line before the prompt holds it).
void ReadReplyAnswer(const std::string& out, int& message, int& meanwhile) {
  message = 0;
  meanwhile = 0;
  char verb[8];
  // The line is read as a word and a number, for example "There were 2 ...", which gives meanwhile
  // 2. On any other line meanwhile stays 0. verb holds up to 7 characters plus the terminator.
  std::sscanf(LineBack(out, 1).c_str(), "There %7s %d", verb, &meanwhile);
  // The search stops at the first "Message N added". With others it starts three lines back,
  // because their notice comes after the number.
  for (int back = meanwhile > 0 ? 3 : 1; back <= 7 && message == 0; ++back) {
    std::sscanf(LineBack(out, back).c_str(), "Message %d added", &message);
  }
}

TEST_F(BoardPosting, AReplyIsStoredAfterWhatOthersWroteMeanwhile) {
  // Topics of every size the rule distinguishes: none, one or two messages meanwhile.
  std::vector<int> topics;
  // Each count is erased once a topic with it is found, so exactly one topic is taken per count.
  std::vector<int> wanted = {0, 1, 2};
  for (const BoardTopic& topic : Demo().Topics(1)) {
    int n = MessagesMeanwhile(topic.messages);
    auto at = std::find(wanted.begin(), wanted.end(), n);
    if (at == wanted.end()) continue;
    wanted.erase(at);
    topics.push_back(topic.number);
  }
  ASSERT_TRUE(wanted.empty()) << "the demo world has topics of every kind";

  for (int topic : topics) {
    // Each reply gets a fresh call.
    BoardCall board(service_, "HRQ93861,MOSSFERN,615;1");
    int before = Demo().Topic(1, topic)->messages;
    board.line().Take();
    board.line().Send("REP " + std::to_string(topic) + "\r");
    ASSERT_TRUE(board.line().WaitForPrompt(">")) << board.line().output();
    std::string question = board.line().Take();
    // The question must show ':'. If "closed" is absent, find gives npos, which is larger than any
    // position, so the check still passes.
    EXPECT_LT(question.find(':'), question.find("closed"));

    // The indented line and the single-blank last line must come back unchanged in the stored
    // body.
    std::vector<std::string> text = {"Thanks, that settles it.", " Next paragraph, indented.", " "};
    std::string out = TypeBlock(board, text);
    int message = 0;
    int meanwhile = 0;
    ReadReplyAnswer(out, message, meanwhile);
    EXPECT_EQ(meanwhile, MessagesMeanwhile(before)) << out;
    // For example, 10 messages before and 2 written meanwhile make the reply message 13.
    EXPECT_EQ(message, before + meanwhile + 1) << out;

    std::vector<BoardMessage> stored = Demo().Messages(1, topic);
    // The count must equal the reply's number, so the reply is the last message stored.
    ASSERT_EQ(static_cast<int>(stored.size()), message);
    EXPECT_EQ(stored.back().body, "Thanks, that settles it.\n Next paragraph, indented.\n ");
    EXPECT_EQ(stored.back().authorId, "HRQ93861");
    EXPECT_EQ(stored.back().authorName, "Quillon Demo Member");
    EXPECT_EQ(stored.back().date, "911213");
    // Stored indices before to before + meanwhile - 1 are the messages written meanwhile, and none
    // of them is the caller's.
    for (int i = before; i < before + meanwhile; ++i) {
      EXPECT_NE(stored[static_cast<std::size_t>(i)].authorId, "HRQ93861");
    }

    if (meanwhile > 0) {
      // The fetch the system sends next lists exactly the messages written meanwhile.
      std::string range =
          meanwhile == 1 ? std::to_string(message - 1)
                         : std::to_string(message - meanwhile) + "-" + std::to_string(message - 1);
      std::vector<Listed> fetched =
          ListedMessages(board.Command("REA " + std::to_string(topic) + " " + range + " NOR"));
      ASSERT_EQ(static_cast<int>(fetched.size()), meanwhile);
      EXPECT_EQ(fetched.front().message, before + 1);
    }
  }

  // The reply is news to another member, not to its author.
  BoardCall other(service_, "TST10001,BRAMBLE,615;1");
  std::string listing = other.Command("REA " + std::to_string(topics[0]) + " LAST NOR");
  EXPECT_NE(listing.find("HRQ93861 [Quillon Demo Member]\r\nSub: "), std::string::npos);
  EXPECT_NE(listing.find("\r\nThanks, that settles it.\r\n Next paragraph, indented.\r\n"),
            std::string::npos)
      << listing;
  BoardCall author(service_, "HRQ93861,MOSSFERN,615;1");
  for (const Listed& m : ListedMessages(author.Command("BRO NOR CAT=1"))) {
    // The author's own reply, the last message of the topic, must not appear in their browse.
    EXPECT_FALSE(m.topic == topics[0] && m.message == Demo().Topic(1, topics[0])->messages);
  }
}

TEST_F(BoardPosting, AClosedOrMissingTopicTakesNoReply) {
  BoardCall board(service_, "HRQ93861,MOSSFERN,615;1");
  // SET 2 moves to Category 2, whose prompt is "2 ?".
  board.Command("SET 2", "2 ?");
  std::string closed = board.Command("REP 4", "2 ?");
  EXPECT_NE(closed.find("closed"), std::string::npos);
  // A missing topic shows neither ':' nor "closed", and no message is added to the closed topic.
  EXPECT_EQ(closed.find(':'), std::string::npos) << "the system waits for \"closed\" or \":\"";
  std::string missing = board.Command("REP 40", "2 ?");
  EXPECT_EQ(missing.find(':'), std::string::npos);
  EXPECT_EQ(missing.find("closed"), std::string::npos);
  EXPECT_EQ(Demo().Topic(2, 4)->messages, 4);
}

TEST_F(BoardPosting, ANewTopicTakesUpToThreeHeaderLinesAndItsFirstMessage) {
  struct Case {
    std::vector<std::string> header;
    bool endEarly;  // "*S" after fewer than three lines
  };
  // New topics are numbered one past the topics already in Category 3, and started counts up with
  // each case.
  int started = static_cast<int>(Demo().Topics(3).size());
  for (const Case& c : std::vector<Case>{
           {{"One header line."}, true}, {{"First.", "Second.", "Third."}, false}, {{}, true}}) {
    BoardCall board(service_, "HRQ93861,MOSSFERN,615;1");
    board.Command("SET 3", "3 ?");
    board.line().Take();
    ASSERT_TRUE(board.line().Command("STA", "Title of the new topic?"));
    ASSERT_TRUE(board.line().Command("Null modem cables", ">"));
    for (std::size_t i = 0; i < c.header.size(); ++i) {
      // The question "(Y/N)?" follows the header text at once only after a third line. Otherwise
      // "*S" ends the header and asks it.
      bool last = i + 1 == c.header.size() && !c.endEarly;
      ASSERT_TRUE(board.line().Command(c.header[i], last ? "(Y/N)?" : ">"));
    }
    if (c.endEarly) {
      ASSERT_TRUE(board.line().Command("*S", "(Y/N)?"));
    }
    ASSERT_TRUE(board.line().Command("Y", ">"));
    std::string out = TypeBlock(board, {"Pins 2 and 3 crossed, 7 straight through."}, "3 ?");
    ++started;
    EXPECT_NE(out.find("Topic " + std::to_string(started) + " started in Category 3.\r\n"),
              std::string::npos)
        << out;

    std::optional<BoardTopic> topic = Demo().Topic(3, started);
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->title, "Null modem cables");
    std::string header;
    // Header lines are stored joined by "\n". With no lines the header is "".
    for (const std::string& line : c.header) header += (header.empty() ? "" : "\n") + line;
    EXPECT_EQ(topic->header, header);
    ASSERT_EQ(topic->messages, 1);
    EXPECT_EQ(Demo().Messages(3, started).front().body,
              "Pins 2 and 3 crossed, 7 straight through.");

    std::string listing = board.Command("REA " + std::to_string(started) + " NOR", "3 ?");
    std::string shown = "Sub: Null modem cables\r\n";
    for (const std::string& line : c.header) shown += line + "\r\n";
    // The listing shows the Sub line, the header lines, a blank line and then the text.
    EXPECT_NE(listing.find(shown + "\r\nPins 2 and 3"), std::string::npos) << listing;
  }
}

TEST_F(BoardPosting, ANewTopicCanBeRetypedOrAbandoned) {
  BoardCall board(service_, "HRQ93861,MOSSFERN,615;1");
  std::size_t before = Demo().Topics(1).size();
  board.line().Take();
  ASSERT_TRUE(board.line().Command("STA", "?"));
  ASSERT_TRUE(board.line().Command("Abandoned topic", ">"));
  // "*X" at the header abandons the topic before it is started.
  ASSERT_TRUE(board.line().Command("*X", "1 ?"));
  ASSERT_TRUE(board.line().Command("STA", "?"));
  ASSERT_TRUE(board.line().Command("", "1 ?")) << "no title, no topic";
  ASSERT_TRUE(board.line().Command("STA", "?"));
  ASSERT_TRUE(board.line().Command("Retyped", ">"));
  ASSERT_TRUE(board.line().Command("Wrong header", ">"));
  ASSERT_TRUE(board.line().Command("*S", "(Y/N)?"));
  // Answering N to "(Y/N)?" lets the header be typed again from the start.
  ASSERT_TRUE(board.line().Command("N", ">"));
  ASSERT_TRUE(board.line().Command("Right header", ">"));
  ASSERT_TRUE(board.line().Command("*S", "(Y/N)?"));
  ASSERT_TRUE(board.line().Command("Y", ">"));
  ASSERT_TRUE(board.line().Command("*X", "1 ?")) << "an abandoned first message starts nothing";
  EXPECT_EQ(Demo().Topics(1).size(), before);
}

TEST_F(BoardPosting, SendLeavesALetterForEveryAddressee) {
  // The letters about the UART that reached the account `user`.
  auto Letters = [&](const char* user) {
    std::size_t more = 0;
    std::vector<Letter> found;
    // The limit of 1 << 20 letters takes in every letter, and the count left over is ignored.
    for (Letter& letter :
         UnreadLetters(service_.db(), AddressOf(service_.db(), user), 1 << 20, more)) {
      if (letter.subject == "About the UART") found.push_back(std::move(letter));
    }
    return found;
  };
  BoardCall board(service_, "HRQ93861,MOSSFERN,615;1");
  board.line().Take();
  ASSERT_TRUE(board.line().Command("SEND", "To:"));
  // The address is typed in lower case and still reaches KPL20417.
  ASSERT_TRUE(board.line().Command("kpl20417", "CC:"));
  ASSERT_TRUE(board.line().Command("MVB55102, TST10001", "Subject:"));
  ASSERT_TRUE(board.line().Command("About the UART", ">"));
  TypeBlock(board, {"The FIFO trigger level matters.", "Morris"});
  for (const char* to : {"KPL20417", "MVB55102", "TST10001"}) {
    EXPECT_EQ(Letters(to).size(), 1u) << to;
  }
  std::vector<Letter> letter = Letters("KPL20417");
  ASSERT_EQ(letter.size(), 1u);
  EXPECT_EQ(letter[0].sender, "J.DOE");
  EXPECT_EQ(letter[0].senderName, "Quillon Demo Member");
  EXPECT_EQ(letter[0].sent, "911213");
  EXPECT_EQ(letter[0].body, "The FIFO trigger level matters.\nMorris");

  // Both an unknown address and an empty one give "The message is not sent."
  for (const char* to : {"NOBODY99", ""}) {
    ASSERT_TRUE(board.line().Command("SEND", "To:"));
    std::string out = board.Command(to);
    EXPECT_EQ(LineBack(out, 1), "The message is not sent.") << to;
  }
  ASSERT_TRUE(board.line().Command("SEND", "To:"));
  ASSERT_TRUE(board.line().Command("KPL20417", "CC:"));
  // One unknown address in CC stops the whole send, so KPL20417 still has only the first letter.
  EXPECT_EQ(LineBack(board.Command("KPL20417 X"), 2), "There is no member with the address X.");
  EXPECT_EQ(Letters("KPL20417").size(), 1u);
}

TEST_F(BoardPosting, IgnoredTopicsLeaveTheNewMessagesForNowOrForGood) {
  BoardCall board(service_, "HRQ93861,MOSSFERN,615;1");
  EXPECT_EQ(LineBack(board.Command("IGN 1-2"), 1), "Topics 1-2 ignored.");
  EXPECT_EQ(LineBack(board.Command("IGN 3 PER"), 1), "Topic 3 ignored for good.");
  EXPECT_EQ(LineBack(board.Command("IGN 30"), 1), "There is no topic 30 in Category 1.");
  // An unknown word after the topic gets the usage line, which starts with "Enter IGN" (rfind at 0
  // checks the start).
  EXPECT_EQ(LineBack(board.Command("IGN 3 FOREVER"), 1).rfind("Enter IGN", 0), 0u);

  // New messages arrive in all three topics.
  Board writer(service_.db(), "615", "KPL20417");
  // Another member adds one new message to each of topics 1 to 3.
  for (int topic : {1, 2, 3}) {
    writer.AddMessage(1, topic, "KPL20417", "Ada Whitcombe", "911213", "12:00", "More.");
  }
  std::string news = board.Command("NEW");
  EXPECT_NE(news.find("1 new message in topic 1:"), std::string::npos) << news;
  EXPECT_NE(news.find("1 new message in topic 2:"), std::string::npos);
  // NEW reports topics 1 and 2 but not topic 3, and BRO leaves topic 3 out as well.
  EXPECT_EQ(news.find("in topic 3:"), std::string::npos) << "ignored for good";
  std::vector<Listed> browsed = ListedMessages(board.Command("BRO NOR CAT=1"));
  EXPECT_TRUE(
      std::none_of(browsed.begin(), browsed.end(), [](const Listed& m) { return m.topic == 3; }));
  EXPECT_EQ(ListedMessages(board.Command("REA 3 NEW NOR")).size(), 1u)
      << "a topic ignored for good is read when asked for by number";
}

TEST_F(BoardPosting, ACarrierLostWhileTypingStoresNothing) {
  CallOptions options;
  // The line drops while the text is being typed. Nothing is saved and the message count of topic
  // 2 stays as it was.
  options.dropAt = "text";
  BoardCall board(service_, "HRQ93861,MOSSFERN,615;1", options);
  int before = Demo().Topic(1, 2)->messages;
  board.line().Send("REP 2\r");
  ASSERT_TRUE(board.line().WaitForPrompt(">"));
  board.line().Send("*B\r");
  ASSERT_TRUE(board.line().WaitFor("READY"));
  board.line().Send("A reply that never arrives.\r");
  board.line().Run(1);
  EXPECT_TRUE(board.line().call().HungUp());
  EXPECT_EQ(Demo().Topic(1, 2)->messages, before);
}

}  // namespace
}  // namespace quillon::orviad

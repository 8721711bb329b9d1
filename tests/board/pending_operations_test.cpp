// A GuildHouse visit's pending operations on virtual time against the in-process orviad: the
// waiting replies, new topics and messages by mail reach the service's database exactly as
// written, the marked topics are downloaded and ignored, and nothing the service did not
// confirm is ever marked sent.
#include "board/pending_operations.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/board_call_fixture.h"
#include "core/board_chatter.h"
#include "core/board_store.h"
#include "core/mail_store.h"
#include "mail/outgoing_file.h"
#include "mail/outgoing_item.h"
#include "ui/transcript.h"

namespace quillon::board {
namespace {

namespace dos = platform::dos;
using comm::session;

constexpr int kClosedCategory = 2;
constexpr int kClosedTopic = 4;

class PendingOperationsTest : public BoardCallTest {
 protected:
  void SetUp() override {
    BoardCallTest::SetUp();
    // The day's messages are posted now, so that the topics' sizes are known before the call.
    ASSERT_TRUE(orviad::PostDailyMessages(service->db(), orviad::CallOptions().today));
    Entry().OutputArchive = "OUTPUT.TXT";
  }

  orviad::Board Demo() { return orviad::Board(service->db(), "615", "HRQ93861"); }
  int Messages(int category, int topic) {
    return static_cast<int>(Demo().Messages(category, topic).size());
  }
  // An open topic of category 1 in which `meanwhile` messages come while a reply is typed.
  int TopicWithMeanwhile(int meanwhile) {
    for (const orviad::BoardTopic& topic : Demo().Topics(1)) {
      if (!topic.closed && orviad::MessagesMeanwhile(topic.messages) == meanwhile) {
        return topic.number;
      }
    }
    ADD_FAILURE() << "no topic with " << meanwhile << " messages meanwhile";
    return 1;
  }

  static mail::OutgoingItem Reply(int category, int topic) {
    mail::OutgoingItem item;
    item.category = static_cast<int16_t>(category);
    item.topic = static_cast<int16_t>(topic);
    return item;
  }
  static mail::OutgoingItem NewTopic(const std::string& title) {
    mail::OutgoingItem item;
    item.isNewTopic = true;
    item.category = 1;
    item.topicName = title;
    return item;
  }
  static mail::OutgoingItem ByMail(const std::string& to, const std::string& subject) {
    mail::OutgoingItem item;
    item.isMail = true;
    item.toAddress = to;
    item.subject = subject;
    return item;
  }
  void Add(mail::OutgoingItem item, const std::string& text) {
    int64_t position = 0;
    ASSERT_EQ(mail::AppendItem(item, text, mail::OutgoingItemsFile(), position),
              mail::AppendResult::Appended);
  }
  std::vector<bool> ActiveFlags() {
    mail::OutgoingChain chain;
    mail::LoadOutgoingChain(mail::OutgoingItemsFile(), chain);
    std::vector<bool> flags;
    for (const mail::ChainItem& item : chain.items) flags.push_back(item.record.active);
    return flags;
  }
  bool Sent(const std::string& command) {
    std::vector<std::string> commands = Commands();
    return std::find(commands.begin(), commands.end(), command) != commands.end();
  }
  // The board section's pending operations in a call of their own.
  void Visit() {
    session.Aborted = false;
    state.LastBoardPage.clear();
    PerformPendingOperations(true);
  }
};

// A new topic's text: the header lines, the Ctrl-D line, the first message.
std::string TopicText(int headerLines) {
  std::string text = "\x14\r\n";
  for (int k = 1; k <= headerLines; ++k) text += "Header line " + std::to_string(k) + "\r\n";
  return text + "\x14\r\n\x04\r\n\x14\r\nFirst message of the topic.\r\n\r\n\x14\r\nMore.\r\n";
}

TEST_F(PendingOperationsTest, RepliesNewTopicsAndMailReachTheServiceExactlyAsWritten) {
  int topic = TopicWithMeanwhile(0);
  Add(Reply(1, topic), "\x14\r\nA reply, as written.  \r\n\x14\r\nSecond paragraph.\r\n");
  Add(NewTopic("One header line"), TopicText(1));
  Add(NewTopic("Three header lines"), TopicText(3));
  Add(NewTopic("Ten header lines"), TopicText(10));
  Add(ByMail("J.DOE", "Seen on the board"), "\x14\r\nHave a look at topic 3.\r\n");
  Entry().ActivityFlags[settings::kOutgoingFlag] = true;

  Visit();
  ASSERT_FALSE(session.Aborted);

  EXPECT_EQ(Demo().LastMessage(1, topic)->body, "A reply, as written.\n Second paragraph.");
  const std::vector<orviad::BoardTopic> topics = Demo().Topics(1);
  ASSERT_GE(topics.size(), 3u);
  const std::string message = "First message of the topic.\n \nMore.";
  const std::pair<const char*, const char*> started[] = {
      {"One header line", "Header line 1"},
      {"Three header lines", "Header line 1\nHeader line 2\nHeader line 3"},
      {"Ten header lines", "Header line 1\nHeader line 2\nHeader line 3"}};
  for (size_t k = 0; k < 3; ++k) {
    const orviad::BoardTopic& t = topics[topics.size() - 3 + k];
    EXPECT_EQ(t.title, started[k].first);
    EXPECT_EQ(t.header, started[k].second);
    EXPECT_EQ(Demo().LastMessage(1, t.number)->body, message) << t.title;
  }
  size_t more = 0;
  std::vector<orviad::Letter> letters =
      orviad::UnreadLetters(service->db(), "J.DOE", 1 << 20, more);
  ASSERT_FALSE(letters.empty());
  EXPECT_EQ(letters.back().subject, "Seen on the board");
  EXPECT_EQ(letters.back().body, "Have a look at topic 3.");

  // Everything went out: the file is gone, and the archive has a copy.
  EXPECT_FALSE(dos::FileExists(mail::OutgoingItemsFile()));
  EXPECT_FALSE(Entry().ActivityFlags[settings::kOutgoingFlag]);
  std::string archive = FileText("OUTPUT.TXT");
  EXPECT_NE(archive.find("PC Programmers\r\nCategory 1, Topic " + std::to_string(topic) +
                         "\r\n\r\nA reply, as written.\r\n"),
            std::string::npos)
      << archive;
  EXPECT_NE(archive.find("Category 1,  New Topic"), std::string::npos);
}

TEST_F(PendingOperationsTest, AReplyToAClosedTopicStaysWaitingAndThePassGoesOn) {
  int topic = TopicWithMeanwhile(0);
  int closedMessages = Messages(kClosedCategory, kClosedTopic);
  Add(Reply(kClosedCategory, kClosedTopic), "Too late.\r\n");
  Add(Reply(1, topic), "In time.\r\n");

  Visit();
  EXPECT_EQ(ActiveFlags(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(Entry().ActivityFlags[settings::kOutgoingFlag]);
  EXPECT_EQ(Messages(kClosedCategory, kClosedTopic), closedMessages);
  EXPECT_EQ(Demo().LastMessage(1, topic)->body, "In time.");
}

// The messages others posted while the reply was typed are fetched and captured; when that
// fetch fails the reply, which the service saved, is still marked sent.
TEST_F(PendingOperationsTest, MessagesPostedMeanwhileAreCapturedAndASavedReplyIsNeverSentTwice) {
  for (bool fetchFails : {false, true}) {
    SCOPED_TRACE(fetchFails ? "fetch fails" : "fetch works");
    int topic = TopicWithMeanwhile(2);
    int before = Messages(1, topic);
    dos::DeleteFile("PCPROG.MSG");
    dos::DeleteFile("PCPROG.KEY");
    Add(Reply(1, topic), "Meanwhile.\r\n");
    const std::string fetch = "REA " + std::to_string(topic) + " " + std::to_string(before + 1) +
                              "-" + std::to_string(before + 2) + " NOR";
    if (fetchFails) SilenceAfter(fetch);

    Visit();
    EXPECT_TRUE(Sent(fetch));
    EXPECT_EQ(Messages(1, topic), before + 3);
    EXPECT_EQ(Demo().LastMessage(1, topic)->body, "Meanwhile.");
    EXPECT_FALSE(dos::FileExists(mail::OutgoingItemsFile()));
    if (!fetchFails) {
      EXPECT_EQ(CheckedHeaders().size(), 2u);
      EXPECT_TRUE(Entry().ActivityFlags[settings::kNewMessagesFlag]);
    }
    line->OnByte = nullptr;
    line->SilentFrom = platform::kForever;
    comm::HangUp();
  }
}

// The carrier lost at the first line of each kind of text: the item stays waiting, whole, and
// nothing reaches the service.
TEST_F(PendingOperationsTest, ACarrierLostInTheMiddleOfATextKeepsTheItemWhole) {
  int topic = TopicWithMeanwhile(0);
  const std::pair<mail::OutgoingItem, std::string> items[] = {
      {Reply(1, topic), "One.\r\nTwo.\r\n"},
      {NewTopic("Lost topic"), TopicText(2)},
      {ByMail("J.DOE", "Lost letter"), "Never sent.\r\n"}};
  size_t more = 0;
  size_t letters = orviad::UnreadLetters(service->db(), "J.DOE", 1 << 20, more).size();
  size_t topics = Demo().Topics(1).size();
  int messages = Messages(1, topic);
  for (const auto& [item, text] : items) {
    dos::DeleteFile(mail::OutgoingItemsFile());
    Add(item, text);
    const std::string bytes = FileText(mail::OutgoingItemsFile());
    orviad::CallOptions options;
    options.dropAt = orviad::drop::kText;
    Answer(options);

    Visit();
    EXPECT_EQ(FileText(mail::OutgoingItemsFile()), bytes) << text;
    EXPECT_TRUE(Entry().ActivityFlags[settings::kOutgoingFlag]);
  }
  EXPECT_EQ(Messages(1, topic), messages);
  EXPECT_EQ(Demo().Topics(1).size(), topics);
  EXPECT_EQ(orviad::UnreadLetters(service->db(), "J.DOE", 1 << 20, more).size(), letters);
}

// A reply whose "*S" went out but whose answer never came (the line dropped) stays, marked in
// doubt; the next call looks for it in the topic before anything is sent, and sends it only
// when the service does not have it.
TEST_F(PendingOperationsTest, AReplyWhoseAnswerWasLostIsLookedForBeforeItIsSentAgain) {
  struct Case {
    const char* name;
    const char* dropAfter;  // what the service has received when the line drops
    int stored;             // replies the service holds after both calls
  };
  // The text ends with the break character; "*S" follows.
  const Case cases[] = {{"stored before the drop", "*S\r", 1},
                        {"dropped before *S", "\x03\r\r*", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int topic = TopicWithMeanwhile(0);
    int before = Messages(1, topic);
    dos::DeleteFile(mail::OutgoingItemsFile());
    Add(Reply(1, topic), "\x14\r\nIs this here twice?\r\n\x14\r\nIt should not be.\r\n");
    const std::string dropAfter = c.dropAfter;
    line->OnByte = [this, dropAfter](uint8_t) {
      if (line->Received.ends_with(dropAfter) && line->DropAt == platform::kForever) {
        line->SilentFrom = line->DropAt = fake.Now();
      }
    };
    const int failedBefore = session.FailedSteps;
    Visit();
    EXPECT_FALSE(comm::CarrierDetect());
    EXPECT_EQ(session.FailedSteps - failedBefore, 1);
    mail::OutgoingChain chain;
    ASSERT_EQ(mail::LoadOutgoingChain(mail::OutgoingItemsFile(), chain), dos::kOk);
    ASSERT_EQ(chain.items.size(), 1u);
    EXPECT_TRUE(chain.items[0].record.active);
    EXPECT_TRUE(chain.items[0].record.inDoubt);

    line->OnByte = nullptr;
    line->SilentFrom = line->DropAt = platform::kForever;
    line->Received.clear();
    Visit();
    EXPECT_TRUE(Sent("REA " + std::to_string(topic) + " AUT=HRQ93861 NOR"));
    EXPECT_EQ(Messages(1, topic), before + c.stored);
    EXPECT_EQ(Demo().LastMessage(1, topic)->body, "Is this here twice?\n It should not be.");
    EXPECT_FALSE(dos::FileExists(mail::OutgoingItemsFile()));
    comm::HangUp();
  }
}

// The reply is marked sent as soon as the service confirms it, before the messages posted
// meanwhile are read: a run ended during that read does not send it again.
TEST_F(PendingOperationsTest, AConfirmedReplyIsMarkedSentBeforeTheMessagesMeanwhileAreRead) {
  int topic = TopicWithMeanwhile(2);
  int before = Messages(1, topic);
  Add(Reply(1, topic), "Marked at once.\r\n");
  const std::string fetch = "REA " + std::to_string(topic) + " " + std::to_string(before + 1) +
                            "-" + std::to_string(before + 2) + " NOR\r";
  std::vector<bool> atFetch;
  line->OnByte = [&](uint8_t) {
    if (line->Received.ends_with(fetch)) atFetch = ActiveFlags();
  };
  Visit();
  EXPECT_EQ(atFetch, std::vector<bool>{false});
}

// A damaged outgoing-items file: its whole items go out, its damaged part is kept aside in a
// file the user is told of, and new items are taken again.
TEST_F(PendingOperationsTest, ADamagedFileSendsItsWholeItemsAndKeepsTheRestAside) {
  int topic = TopicWithMeanwhile(0);
  Add(Reply(1, topic), "Whole.\r\n");
  Add(Reply(1, topic), "Cut short.\r\n");
  const std::string bytes = FileText(mail::OutgoingItemsFile());
  const int64_t cut = mail::ReadOutgoingChain(bytes).items[1].position;
  const std::string damaged = bytes.substr(0, static_cast<size_t>(cut) + 100);
  ASSERT_EQ(dos::WriteWholeFile(mail::OutgoingItemsFile(), damaged), dos::kOk);

  Visit();
  EXPECT_EQ(Demo().LastMessage(1, topic)->body, "Whole.");
  EXPECT_EQ(FileText("PCPROG.BAD"), damaged.substr(static_cast<size_t>(cut)));
  EXPECT_FALSE(dos::FileExists(mail::OutgoingItemsFile()));
  Add(Reply(1, topic), "Taken again.\r\n");
  EXPECT_EQ(ActiveFlags(), std::vector<bool>{true});
}

TEST_F(PendingOperationsTest, AnItemInACategoryNotAvailableStaysWaiting) {
  Add(Reply(4, 1), "Not for me.\r\n");
  Visit();
  EXPECT_TRUE(Sent("SET 4"));
  EXPECT_EQ(ActiveFlags(), (std::vector<bool>{true}));
}

TEST_F(PendingOperationsTest, MarkedTopicsAreDownloadedAndIgnoredInRanges) {
  // A reply goes out first and shows in the download that follows.
  Add(Reply(1, 4), "Shows in the download.\r\n");
  const std::vector<TopicMarkRecord> marks = {
      {1, 0, 0, ""},    {1, 1, 3, "IGN"}, {1, 2, 3, "IGN"},  {1, 3, 3, "IGN"},    {1, 4, 3, "ALL"},
      {1, 5, 3, "IGN"}, {3, 0, 0, ""},    {3, 1, 3, "KEEP"}, {3, 3, 3, "IGN PER"}};
  ASSERT_EQ(dos::WriteWholeFile(TopicMarkFileName(), EncodeTopicMarks(marks)), dos::kOk);
  Entry().ActivityFlags[settings::kTopicsMarkedFlag] = true;

  Visit();
  ASSERT_FALSE(session.Aborted);
  std::vector<std::string> commands = Commands();
  std::vector<std::string> board;
  for (const std::string& c : commands) {
    if (c.starts_with("IGN") || c.starts_with("REA") || c.starts_with("SET")) board.push_back(c);
  }
  EXPECT_EQ(board,
            (std::vector<std::string>{"IGN 1-3", "REA 4 ALL NOR", "IGN 5", "SET 3", "IGN 3 PER"}));
  EXPECT_TRUE(Demo().IgnoredForGood(3, 3));
  EXPECT_FALSE(Demo().IgnoredForGood(1, 1));
  EXPECT_NE(FileText("PCPROG.MSG").find("Shows in the download."), std::string::npos);
  EXPECT_FALSE(dos::FileExists(TopicMarkFileName()));
  EXPECT_FALSE(Entry().ActivityFlags[settings::kTopicsMarkedFlag]);
}

// An ignore range that never went out leaves its topics marked, so the next pass sends it.
TEST_F(PendingOperationsTest, AnIgnoreThatFailedKeepsItsMarksAndTheFile) {
  const std::vector<TopicMarkRecord> marks = {
      {1, 0, 0, ""}, {1, 1, 3, "IGN"}, {1, 2, 3, "IGN"}, {1, 4, 3, "ALL"}};
  ASSERT_EQ(dos::WriteWholeFile(TopicMarkFileName(), EncodeTopicMarks(marks)), dos::kOk);
  SilenceAfter("IGN 1-2");

  Visit();
  EXPECT_FALSE(Sent("REA 4 ALL NOR"));
  EXPECT_EQ(DecodeTopicMarks(FileText(TopicMarkFileName())), marks);
}

// A mark file damaged on disk: the records that fail the checks never reach the service, the
// others are carried out, and the on-line window says what was dropped.
TEST_F(PendingOperationsTest, TopicMarksThatFailTheChecksAreDroppedWithANote) {
  const std::vector<TopicMarkRecord> marks = {{1, 0, 0, ""},
                                              {1, 4, 3, "ALL"},
                                              {245, 2, 3, "ALL"},
                                              {1, 5, 3, "GARBAGE"},
                                              {1, 6, 3, "ALL\rBYE"}};
  ASSERT_EQ(dos::WriteWholeFile(TopicMarkFileName(), EncodeTopicMarks(marks) + "\x01\x02\x03"),
            dos::kOk);
  std::string shown;
  ui::SetTranscript([&shown](const std::string& text) { shown += text + "\n"; });
  Visit();
  ui::SetTranscript(nullptr);
  std::vector<std::string> board;
  for (const std::string& c : Commands()) {
    if (c.starts_with("IGN") || c.starts_with("REA") || c.starts_with("SET")) board.push_back(c);
  }
  EXPECT_EQ(board, std::vector<std::string>{"REA 4 ALL NOR"});
  EXPECT_FALSE(Sent("BYE"));
  EXPECT_NE(shown.find("[PCPROG.TMK is damaged: 4 marks fail the checks and were dropped.]"),
            std::string::npos)
      << shown;
  EXPECT_FALSE(dos::FileExists(TopicMarkFileName()));
}

TEST_F(PendingOperationsTest, APageThatIsNoNumberDoesNothing) {
  Entry().Page = "PCPROG";
  Add(Reply(1, 1), "Waits.\r\n");
  Visit();
  EXPECT_FALSE(comm::CarrierDetect());
  EXPECT_EQ(ActiveFlags(), (std::vector<bool>{true}));
}

}  // namespace
}  // namespace quillon::board

// Whole calls on virtual time against the in-process orviad: the new-message check and the
// download of new messages of the demo world's GuildHouses, the topic list refreshes.
#include <algorithm>
#include <filesystem>

#include "board/board_call_fixture.h"
#include "board/board_online.h"
#include "board/board_state.h"
#include "board/category_chooser.h"
#include "board/new_message_check.h"
#include "board/new_messages.h"
#include "board/topic_list.h"
#include "board/topic_marks_file.h"
#include "board/topic_refresh.h"
#include "comm/waits.h"
#include "mail/mail_state.h"
#include "mail/message_base.h"

namespace quillon::board {
namespace {

namespace dos = platform::dos;
using comm::session;

class BoardScenarioTest : public BoardCallTest {
 protected:
  // One call: the GuildHouse's new-message letters, then the log-off.
  void Call(const std::string& options) {
    // Reset so that an earlier call's failure cannot skip this call's log-off.
    session.Aborted = false;
    comm::BeginOnlineScreen();
    state.LastBoardPage.clear();
    // In these tests, "C" runs the new-message check, "A" the download, and "N" the download of
    // the member's own topics.
    Entry().PassOneOptions = options;
    RunNewMessageOptions(true);
    // A log-off that fails also marks the call as aborted.
    if (!session.Aborted) session.Aborted = !comm::LogOff();
    comm::EndOnlineScreen();
  }
};

// The topics of 615 with news for the demo member on the service's first day: all but the
// restricted category 4; 2/4 is closed.
const std::vector<TopicMarkRecord> kFirstDayMarks = {
    {1, 0, 0, ""},     {1, 1, 9, "KEEP"}, {1, 2, 8, "KEEP"}, {1, 3, 7, "KEEP"}, {1, 4, 8, "KEEP"},
    {1, 5, 7, "KEEP"}, {2, 0, 0, ""},     {2, 1, 7, "KEEP"}, {2, 2, 7, "KEEP"}, {2, 3, 7, "KEEP"},
    {2, 4, 4, "KEEP"}, {3, 0, 0, ""},     {3, 1, 7, "KEEP"}, {3, 2, 6, "KEEP"}, {3, 3, 6, "KEEP"}};

TEST_F(BoardScenarioTest, ACallChecksAndDownloadsTheNewMessagesAndASecondFindsNothingNew) {
  Call("CA");
  ASSERT_FALSE(session.Aborted);
  EXPECT_FALSE(comm::CarrierDetect());
  std::vector<std::string> commands = Commands();
  // Commands from "NEW ALL" on; the log-on before it is not compared.
  std::vector<std::string> board(std::find(commands.begin(), commands.end(), "NEW ALL"),
                                 commands.end());
  // The prompt shows category 1 after entering: no SET before its NEW; the restricted
  // category is never asked for.
  EXPECT_EQ(board, (std::vector<std::string>{"NEW ALL", "NEW", "SET 2", "NEW", "SET 3", "NEW",
                                             "BRO NOR", "BYE"}));

  // The topic list: the category names from the headings, the topics with news, 2/4 closed.
  CategoryNameTable names;
  // These names come from the category headings of the download, not from the service's category
  // list.
  names[1] = "Turbo Pascal";
  names[2] = "C and Assembler";
  names[3] = "Hardware and Ports";
  // 'K' is the usual-mark field of every topic found by the check. The 1 on 2/4 is its closed
  // flag.
  std::vector<TopicRecord> topics = {{"Serial port without the BIOS", 1, 1, 0, 'K'},
                                     {"Heap overflow in a 64K block", 1, 2, 0, 'K'},
                                     {"Overlays in Turbo Pascal 6", 1, 3, 0, 'K'},
                                     {"Writing a TSR in Pascal", 1, 4, 0, 'K'},
                                     {"Turbo Vision: worth learning?", 1, 5, 0, 'K'},
                                     {"Fastest way to clear the screen", 2, 1, 0, 'K'},
                                     {"Far pointers and the large model", 2, 2, 0, 'K'},
                                     {"Inline assembler or MASM?", 2, 3, 0, 'K'},
                                     {"The optimiser bug in C 5.1", 2, 4, 1, 'K'},
                                     {"16550 UART FIFOs", 3, 1, 0, 'K'},
                                     {"EGA palette registers", 3, 2, 0, 'K'},
                                     {"Hard disk interleave", 3, 3, 0, 'K'}};
  // Encoded once and compared byte for byte; the second call must leave the same bytes.
  const std::string topicList = EncodeTopicList(names, topics);
  EXPECT_EQ(FileText("PCPROG.TOP"), topicList);
  // Category 4 is restricted and has no opening record. The heading records carry counts of 0.
  EXPECT_EQ(Marks(), kFirstDayMarks);
  EXPECT_EQ(Entry().TopicMarkOrigin, 'M');
  EXPECT_TRUE(Entry().ActivityFlags[settings::kCheckResultFlag]);
  EXPECT_TRUE(Entry().ActivityFlags[settings::kNewMessagesFlag]);

  // The messages: one header for every new message the check counted, each filed under its
  // category.
  const std::string text = FileText("PCPROG.MSG");
  // Byte 0 is the base's status mark; the read test below overwrites it with mail::kReadMark.
  EXPECT_TRUE(text.starts_with(
      "3 ?BRO NOR\r\nCategory 1  Turbo Pascal\r\n ************\r\n"
      "Category 1,  Topic 1  Message 1 of 9  910926 23:05\r\nMVB55102 [Morris Penhale]\r\n"
      "Sub: Serial port without the BIOS\r\n\r\n"
      "Hook IRQ4, read the receive buffer at port $3F8 into a ring buffer and let\r\n"
      "the main program take characters out.  Remember to send the EOI to port $20.\r\n\r\n"
      " ************\r\n"));
  std::vector<std::string> headers = CheckedHeaders();
  // 83 is the sum of the counts in kFirstDayMarks: 39 in category 1 (9+8+7+8+7), 25 in category 2
  // (7+7+7+4) and 19 in category 3 (7+6+6).
  EXPECT_EQ(headers.size(), 83u);
  for (const std::string& header : headers) {
    EXPECT_TRUE(header.starts_with("Category ") && header.find(",  Topic ") != std::string::npos)
        << header;
  }
  // Topic 2/4 is closed, yet its last message is captured too.
  EXPECT_NE(std::find(headers.begin(), headers.end(),
                      "Category 2,  Topic 4  Message 4 of 4  911124 14:19"),
            headers.end());

  // The same day again: no category has news, the marks are empty, the list is as it was,
  // and the download appends a listing without messages.
  line->Received.clear();
  // Received is cleared first, so Commands() shows only this call.
  Call("CA");
  ASSERT_FALSE(session.Aborted);
  commands = Commands();
  board.assign(std::find(commands.begin(), commands.end(), "NEW ALL"), commands.end());
  // No category has news, so there is no SET or NEW, only the listing.
  EXPECT_EQ(board, (std::vector<std::string>{"NEW ALL", "BRO NOR", "BYE"}));
  // The mark file is left empty rather than deleted.
  EXPECT_EQ(FileText("PCPROG.TMK"), "");
  EXPECT_EQ(FileText("PCPROG.TOP"), topicList);
  // The base is appended to: the first call's text stays as the prefix.
  EXPECT_EQ(FileText("PCPROG.MSG").substr(0, text.size()), text);
  // The appended listing adds no headers.
  EXPECT_EQ(CheckedHeaders().size(), 83u);
}

TEST_F(BoardScenarioTest, AnUnreadBaseIsAppendedToAndAReadOneStartsAfresh) {
  Call("A");
  std::vector<std::string> first = CheckedHeaders();
  ASSERT_EQ(first.size(), 83u);
  const std::string before = FileText("PCPROG.MSG");

  // The next day brings a few new messages: appended, with a single end marker.
  orviad::CallOptions nextDay;
  nextDay.today = "911214";
  // The service answers the next call as on the new day.
  Answer(nextDay);
  Call("A");
  std::vector<std::string> second = CheckedHeaders();
  ASSERT_GT(second.size(), first.size());
  // The new day adds at most 12 headers.
  EXPECT_LE(second.size(), first.size() + 4 * 3);
  EXPECT_EQ(FileText("PCPROG.MSG").substr(0, before.size()), before);
  // The last header carries the new day's stamp, so the new messages come after the old ones.
  EXPECT_TRUE(second.back().find("911214") != std::string::npos) << second.back();

  // Read: the day after starts both files afresh with the new messages alone.
  std::string read = FileText("PCPROG.MSG");
  // Marking byte 0 as read makes the next download start the base afresh instead of appending.
  read[0] = static_cast<char>(mail::kReadMark);
  ASSERT_EQ(dos::WriteWholeFile("PCPROG.MSG", read), dos::kOk);
  nextDay.today = "911215";
  Answer(nextDay);
  Call("A");
  std::vector<std::string> third = CheckedHeaders();
  // The status byte is written anew, and the old listing is gone.
  EXPECT_TRUE(FileText("PCPROG.MSG").starts_with("1 ?BRO NOR\r\n"));
  ASSERT_FALSE(third.empty());
  for (const std::string& header : third) EXPECT_NE(header.find("911215"), std::string::npos);
}

TEST_F(BoardScenarioTest, OptionNFetchesOnlyTheTopicsTheMemberWroteIn) {
  Call("N");
  std::vector<std::string> commands = Commands();
  // Option N sends a single read of all new messages in topics the member wrote in, across
  // categories 1–99.
  EXPECT_NE(std::find(commands.begin(), commands.end(), "REA ALL NEW MAR NOR CAT=1-99"),
            commands.end());
  std::vector<std::string> headers = CheckedHeaders();
  ASSERT_FALSE(headers.empty());
  for (const std::string& header : headers) {
    // In the demo world the member wrote only in topic 2/1.
    EXPECT_TRUE(header.starts_with("Category 2,  Topic 1  ")) << header;
  }
  EXPECT_TRUE(Entry().ActivityFlags[settings::kNewMessagesFlag]);
}

struct QuestionCase {
  const char* page;
  // The entry's page decides which question the service asks before the board.
  const char* answer;  // what the program answers the board's question with
};

class KnownQuestionTest : public BoardScenarioTest,
                          public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(KnownQuestionTest, TheBoardsQuestionIsAnsweredAndTheCheckGoesOn) {
  Entry().Page = GetParam().page;
  Call("C");
  ASSERT_FALSE(session.Aborted);
  std::vector<std::string> commands = Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), GetParam().answer), commands.end());
  EXPECT_NE(std::find(commands.begin(), commands.end(), "NEW ALL"), commands.end());
  EXPECT_FALSE(Marks().empty());
  EXPECT_TRUE(dos::FileExists("PCPROG.TOP"));
}

// The test names become "page730", "page420" and "page310".
INSTANTIATE_TEST_SUITE_P(DemoWorld, KnownQuestionTest,
                         ::testing::Values(QuestionCase{"730", "Y"},         // not a member
                                           QuestionCase{"420", "PRO NON"},   // menu mode
                                           QuestionCase{"310", "PRO NON"}),  // brief mode
                         [](const auto& info) { return std::string("page") + info.param.page; });

TEST_F(BoardScenarioTest, ACarrierLostDuringACaptureLeavesAWholeBase) {
  // When the program's bytes end with "BRO NOR\r", the carrier is set to drop 20 seconds later, in
  // the middle of the capture.
  line->OnByte = [this](uint8_t) {
    if (line->Received.ends_with("BRO NOR\r")) line->DropAt = fake.Now() + 20;
  };
  Call("A");
  double lost = line->DropAt;
  std::vector<std::string> headers = CheckedHeaders();
  EXPECT_GT(headers.size(), 0u);
  // Some messages but not all 83 are in the base, and each header still passes CheckedHeaders.
  EXPECT_LT(headers.size(), 83u);
  // The capture ended with the carrier, without waiting out the time-out.
  EXPECT_LT(fake.Now() - lost, 5.0);
  EXPECT_FALSE(comm::CarrierDetect());
}

TEST_F(BoardScenarioTest, ACheckThatTimesOutKeepsTheOldMarksAndFails) {
  Call("C");
  const std::string marks = FileText("PCPROG.TMK");
  const std::string topicList = FileText("PCPROG.TOP");
  // Zeroed, so the failed check can be seen to leave it untouched.
  Entry().TopicMarkOrigin = 0;
  orviad::CallOptions nextDay;
  nextDay.today = "911214";
  Answer(nextDay);
  // The service stops answering after "NEW ALL", so the check waits until it times out.
  SilenceAfter("NEW ALL");
  fake.SetIdleLimit(1000);
  double start = fake.Now();
  Call("C");
  EXPECT_TRUE(session.Aborted);
  // More than 600 seconds pass: the check waited out its time-out before giving up.
  EXPECT_GT(fake.Now() - start, 600.0);
  EXPECT_TRUE(comm::CarrierDetect());  // the call is left for the user
  EXPECT_EQ(FileText("PCPROG.TMK"), marks);
  EXPECT_EQ(FileText("PCPROG.TOP"), topicList);
  EXPECT_EQ(Entry().TopicMarkOrigin, 0);
  // The temporary file of the failed check is removed.
  EXPECT_FALSE(dos::FileExists("_TEMP_.$$$"));
}

TEST_F(BoardScenarioTest, AFullDiskDuringTheRebuildIsReportedAndTheCallGoesOn) {
  // Every write to /dev/full fails with "no space", so the rebuild of the topic list fails at its
  // temporary file.
  std::filesystem::create_symlink("/dev/full", root + "/_TOPICS_.$$$");
  session.Aborted = false;
  comm::BeginOnlineScreen();
  ASSERT_TRUE(GoToBoard("615"));
  EXPECT_FALSE(CheckNewMessages());
  // The error goes to the first row of the on-line screen.
  EXPECT_EQ(Row(1).substr(0, 10), "IO:101/20.");
  EXPECT_FALSE(session.Aborted);
  EXPECT_TRUE(comm::CarrierDetect());
  EXPECT_FALSE(dos::FileExists("PCPROG.TOP"));
  // Neither file is made when the rebuild fails, and the call stays up for the log-off.
  EXPECT_FALSE(dos::FileExists("PCPROG.TMK"));
  EXPECT_TRUE(comm::LogOff());
  comm::EndOnlineScreen();
}

TEST_F(BoardScenarioTest, TheTopicIndexReplacesTheTopicList) {
  // A stale category 9 and topic, written beforehand, show that the update replaces the list
  // rather than merging into it.
  CategoryNameTable stale;
  stale[9] = "Gone";
  ASSERT_EQ(
      WriteTopicListFile(kTopicListTempFile, "PCPROG.TOP", stale, {{"Gone too", 9, 1, 0, 'I'}}),
      dos::kOk);
  UpdateTopicList();
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  EXPECT_FALSE(comm::CarrierDetect());
  // The index comes in pages; each page's question is answered "C".
  std::vector<std::string> commands = Commands();
  EXPECT_GE(std::count(commands.begin(), commands.end(), "C"), 1);
  CategoryNameTable names;
  std::vector<TopicRecord> records;
  ASSERT_EQ(ReadTopicListFile("PCPROG.TOP", names, records), dos::kOk);
  EXPECT_EQ(names[1], "Turbo Pascal");
  // The stale category is gone after the update.
  EXPECT_EQ(names[9], "");
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front(), (TopicRecord{"Serial port without the BIOS", 1, 1, 0, 'K'}));
  EXPECT_NE(std::find(records.begin(), records.end(),
                      TopicRecord{"The optimiser bug in C 5.1", 2, 4, 1, 'K'}),
            records.end());
  // The temporary file of the rebuild is removed.
  EXPECT_FALSE(dos::FileExists("_TOPICS_.$$$"));
}

TEST_F(BoardScenarioTest, CtrlUInTheCategoryChooserRefreshesTheNames) {
  ASSERT_EQ(dos::WriteWholeFile("PCPROG.TOP", EncodeTopicList({}, {})), dos::kOk);
  // 0x15 is Ctrl-U, which fetches the category names from the service before a number is asked
  // for.
  fake.PressKey(0x15);
  // The call is long over when the number is typed.
  fake.TypeText("2", 600);
  // Row 13 shows category 4, which only the refreshed names contain.
  fake.Then([this] { EXPECT_NE(Row(13).find(" 4 Sysops' Corner"), std::string::npos); });
  fake.PressKey('\r');
  int16_t category = 0;
  EXPECT_TRUE(ChooseCategory(category));
  EXPECT_EQ(category, 2);
  CategoryNameTable names;
  std::vector<TopicRecord> records;
  ASSERT_EQ(ReadTopicListFile("PCPROG.TOP", names, records), dos::kOk);
  EXPECT_EQ(names[3], "Hardware and Ports");
  // Unlike the new-message check, the refresh also names the restricted category 4.
  EXPECT_EQ(names[4], "Sysops' Corner");
}

TEST_F(BoardScenarioTest, ABoardCommandWhoseLogOffFailsEndsInTerminalMode) {
  RunBoardCommand("Getting new messages", [] { DownloadNewMessages(false); });
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  EXPECT_EQ(CheckedHeaders().size(), 83u);

  orviad::CallOptions options;
  // The line drops at "BYE", so the log-off fails.
  options.dropAt = orviad::drop::kBye;
  Answer(options);
  RunBoardCommand("Getting new messages", [] { DownloadNewMessages(false); });
  // A failed log-off sends the program to terminal mode instead of the main menu.
  EXPECT_EQ(settings::state.NavigationCode, settings::kToTerminalMode);
}

}  // namespace
}  // namespace quillon::board

// What the capture engine stores from the service's output reads back in the off-line reader,
// message by message, each with its header: from hand-written service text, and from a call to
// the stand-in service.
#include "board/board_online.h"
#include "board/board_state.h"
#include "board/new_messages.h"
#include "board/topic_list.h"
#include "comm/online_fixture.h"
#include "mail/capture_engine.h"
#include "mail/message_base_fixture.h"
#include "mail/offline_reader.h"
#include "platform/keys.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

// Raw service output for one board capture, with CRLF line ends and the "1 ?" prompt at the end.
// Topic lines come without the "Category n," prefix. The reader still shows "Category 2,  Topic 1
// ..." lines, so the capture adds that prefix.
const std::string kListing =
    "BRO NOR\r\n"
    "Category 2 Telescopes and Equipment\r\n"
    " ************\r\n"
    "Topic 1    Collimating a Newtonian\r\n"
    "Sub: Collimating a Newtonian\r\n"
    "Message 4   910303 08:02\r\n"
    "KPL20417 [Ada Whitcombe]\r\n"
    "\r\n"
    "Why not a laser?  It is quick.\r\n"
    " ------------\r\n"
    "Topic 1    Collimating a Newtonian\r\n"
    "Message 5   910304 19:40\r\n"
    "BXT11111 [Sam Orr]\r\n"
    "A cheshire eyepiece does it.\r\n"
    "Category 3 Star Parties\r\n"
    " ************\r\n"
    "Topic 12   Autumn star party\r\n"
    "Sub: Autumn star party at Hollins Farm\r\n"
    "Message 9   910305 10:00\r\n"
    "KPL20417 [Ada Whitcombe]\r\n"
    "See you there.\r\n"
    "1 ?";

// One expected page: the location on row 2, the counter at the right end of row 3, and the window
// lines from row 4.
struct Shown {
  std::string location, counter;
  std::vector<std::string> lines;
};

TEST_F(CaptureTest, CapturedMessagesReadBackOneByOneWithTheirHeaders) {
  // The flag is on only for this capture, so topic subjects are recorded and LoadTopicList can
  // find them. The third location therefore shows the full "Sub:" subject, not the shorter topic
  // line.
  state.CaptureTopicSubjects = true;
  ASSERT_TRUE(CaptureBoard(kListing));
  state.CaptureTopicSubjects = false;
  ASSERT_TRUE(board::LoadTopicList());
  // Only lines that open a topic after the stars line get "topic header:" in their counter. No
  // page shows the stars, the dashes or a category heading.
  const std::vector<Shown> messages = {
      {"Telescopes and Equipment/Collimating a Newtonian",
       "(topic header: message 1 of 3)",
       {"Category 2,  Topic 1    Collimating a Newtonian", "Sub: Collimating a Newtonian",
        "Message 4   910303 08:02", "KPL20417 [Ada Whitcombe]", "",
        "Why not a laser?  It is quick."}},
      {"Telescopes and Equipment/Collimating a Newtonian",
       "(message 2 of 3)",
       {"Category 2,  Topic 1    Collimating a Newtonian", "Message 5   910304 19:40",
        "BXT11111 [Sam Orr]", "A cheshire eyepiece does it."}},
      {"Star Parties/Autumn star party at Hollins Farm",
       "(topic header: message 3 of 3)",
       {"Category 3,  Topic 12   Autumn star party", "Sub: Autumn star party at Hollins Farm",
        "Message 9   910305 10:00", "KPL20417 [Ada Whitcombe]", "See you there."}},
  };
  for (const Shown& message : messages) {
    fake.Then([&] {
      SCOPED_TRACE(message.counter);
      // The location is padded to all 80 columns of row 2.
      EXPECT_EQ(Row(2), ui::PadRight(message.location, 80));
      std::string row3 = Row(3);
      // The counter is right-aligned, so only its width is compared from the right edge. "(message
      // 2 of 3)" has 16 characters, so the comparison starts at column 64.
      EXPECT_EQ(row3.substr(80 - message.counter.size()), message.counter);
      // The window is 17 rows, screen rows 4 to 20. Rows past the message's last line must be
      // blank.
      for (size_t i = 0; i < 17; ++i) {
        std::string shown = Row(4 + static_cast<int>(i));
        // On an all-blank row find_last_not_of returns npos, npos + 1 wraps to 0 and the whole row
        // is erased, leaving "".
        shown.erase(shown.find_last_not_of(' ') + 1);
        EXPECT_EQ(shown, i < message.lines.size() ? message.lines[i] : "") << "row " << i + 1;
      }
    });
    fake.PressScan(platform::scan::kRight);
  }
  // Esc ends the queued keys that ReadMessagesOffline then works through; the Right presses above
  // step through the three messages.
  fake.TypeText("\x1b");
  settings::state.CurrentGuildHouse = 1;
  ReadMessagesOffline(false);
  // Read: the next capture starts the base afresh.
  ASSERT_TRUE(CaptureBoard("BRO NOR\r\nNo new messages.\r\n1 ?"));
  // Once the base has been read, the next capture replaces it instead of adding to it.
  ExpectBase(Expected({{"1 ?BRO NOR"}, {"No new messages."}}));
}

}  // namespace
}  // namespace quillon::mail

namespace quillon::mail {
namespace {

using ReaderAfterACallTest = comm::PcProgrammersCallTest;

// A call to the stand-in service downloads the new messages of PC Programmers' board; the
// reader then shows each of them, from its header line, without the separators and category
// headings between them, under its category and topic.
TEST_F(ReaderAfterACallTest, MessagesDownloadedFromTheServiceReadOneByOne) {
  InitialiseMail();
  board::InitialiseBoard();
  board::RunBoardCommand("", [] { board::DownloadNewMessages(false); });
  // A successful download ends by asking to return to the main menu and sets the new-messages
  // flag.
  ASSERT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  ASSERT_TRUE(Entry().ActivityFlags[settings::kNewMessagesFlag]);

  // The index is a run of kIndexEntrySize-byte entries, and a negative decoded value counts as a
  // message start. A trailing partial entry is skipped by the loop bound. More than 20 shows that
  // a real batch arrived.
  std::string index = FileText("PCPROG.KEY");
  int headers = 0;
  for (size_t at = 0; at + kIndexEntrySize <= index.size(); at += kIndexEntrySize)
    headers += DecodeIndexEntry(&index[at]) < 0 ? 1 : 0;
  ASSERT_GT(headers, 20);
  ASSERT_TRUE(board::LoadTopicList());
  for (int c = 1; c <= headers; ++c) {
    fake.Then([&, c] {
      SCOPED_TRACE(c);
      // Searched for anywhere in row 3, because topic headers put "topic header:" before
      // "message".
      const std::string counter = "message " + std::to_string(c) + " of " + std::to_string(headers);
      EXPECT_NE(Row(3).find(counter), std::string::npos) << Row(3);
      EXPECT_TRUE(Row(4).starts_with("Category ")) << Row(4);
      EXPECT_NE(Row(4).find("Topic "), std::string::npos) << Row(4);
      // The location must have resolved to a category name: not the unknown-category text, and no
      // empty part before "/".
      EXPECT_FALSE(Row(2).starts_with("Unknown category")) << Row(2);
      EXPECT_FALSE(Row(2).starts_with("/")) << Row(2);
      // No body row may show a stars separator or a category heading; those lines are stripped
      // between messages.
      for (int row = 5; row <= 20; ++row) {
        EXPECT_FALSE(Row(row).starts_with(" ************")) << row;
        EXPECT_FALSE(Row(row).starts_with("Category ")) << row << Row(row);
      }
    });
    fake.PressScan(platform::scan::kRight);
  }
  fake.TypeText("\x1b");
  ReadMessagesOffline(false);
  // Reading the messages clears the new-messages flag.
  EXPECT_FALSE(Entry().ActivityFlags[settings::kNewMessagesFlag]);
}

}  // namespace
}  // namespace quillon::mail

/*
 * Drives the off-line reader on the fake platform. A test writes a base with WriteBoard or
 * WriteMail, then queues screen checks with fake.Then and keystrokes with Key, Scan and Esc, and
 * calls ReadMessagesOffline. The reader then works through that queue, so each check sees the
 * screen as the keys before it left it. After the reader ends, tests check that byte zero of the
 * message file holds 175 and that the new-messages flag is clear. Board, mail and damaged bases
 * are covered, as are paging, moving by message and topic, and search.
 */
#include "mail/offline_reader.h"

#include <string>
#include <vector>

#include "mail/reader_fixture.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

namespace scan = platform::scan;

TEST_F(OfflineReaderTest, BoardMessagesShowTheirCategoryTopicAndCounter) {
  WriteBoard();
  // The flag is set first so the test can see that closing the reader clears it.
  Entry().ActivityFlags[settings::kNewMessagesFlag] = true;
  fake.Then([&] {
    // Row 2 shows the category and topic names found from the header's numbers, joined by a slash.
    EXPECT_EQ(Row(2), ui::PadRight("Telescopes and Equipment/Collimating a Newtonian", 80));
    EXPECT_EQ(Cell(1, 2).attr, ui::Colour(ui::kHeadingColour));
    EXPECT_EQ(Counter(), "(topic header: message 1 of 3)");
    EXPECT_EQ(Cell(80, 3).attr, ui::Colour(ui::kBannerColour));
    EXPECT_EQ(Cell(1, 3).attr, ui::Colour(ui::kNormalColour));
    EXPECT_EQ(WindowRow(1), "Category 2,  Topic 1    Collimating a Newtonian");
    EXPECT_EQ(Cell(1, 4).attr, ui::Colour(ui::kTextColour));
    EXPECT_EQ(WindowRow(6), "Why not a laser?  It is quick.");
    // The message ends at the reply's separator, not at the next topic's.
    EXPECT_EQ(WindowRow(7), "");
    EXPECT_EQ(Row(22), std::string(80, '\xC4'));
    EXPECT_EQ(Cell(1, 22).attr, ui::Colour(ui::kFrameColour));
    EXPECT_TRUE(fake.ScreenContains("Scroll this message"));
    EXPECT_TRUE(fake.ScreenContains("View other messages"));
    EXPECT_TRUE(fake.ScreenContains("^L Address list"));
    EXPECT_TRUE(fake.ScreenContains("^S Save special"));
    EXPECT_TRUE(fake.ScreenContains(" / Search"));
    EXPECT_FALSE(ContinuedAtTop());
    EXPECT_FALSE(ContinuedBelow());
    EXPECT_EQ(ui::state.HelpTopic, "Reading messages off-line");
    EXPECT_EQ(state.CurrentMessageStart, 4);
    EXPECT_EQ(state.CurrentMessageEnd, 10);
  });
  Scan(scan::kRight);
  fake.Then([&] {
    EXPECT_EQ(Counter(), "(message 2 of 3)");
    EXPECT_EQ(WindowRow(4), "A cheshire eyepiece does it.");
    EXPECT_EQ(WindowRow(5), "");  // the next category's heading belongs to its header
  });
  Scan(scan::kEnd);
  fake.Then([&] {
    EXPECT_EQ(Row(2), ui::PadRight("Star Parties/Autumn star party at Hollins Farm", 80));
    EXPECT_EQ(Counter(), "(topic header: message 3 of 3)");
    EXPECT_EQ(WindowRow(5), "See you there.");  // the capture's last line
  });
  // Esc ends the reader. The call that follows runs every queued key and check in order.
  Esc();
  ReadMessagesOffline(false);
  // Leaving the reader marks the base read in byte zero of the message file.
  EXPECT_EQ(static_cast<uint8_t>(FileText("PCPROG.MSG")[0]), 175);
  EXPECT_FALSE(Entry().ActivityFlags[settings::kNewMessagesFlag]);
  // The last message shown stays for the forms that answer it.
  EXPECT_EQ(state.CurrentMessageStart, 17);
  EXPECT_EQ(state.CurrentMessageEnd, 22);
}

// Category 31 has no name among the categories, and a header before any heading reads as category
// 0; both show "Unknown category/" with nothing after the slash.
TEST_F(OfflineReaderTest, ABoardHeaderOutsideTheCategoriesShowsUnknownCategory) {
  WriteBoard({{"1 ?BRO NOR"},
              {" ************"},
              {"Category 31,  Topic 12   Out of range", true},
              {" ************"},
              {"Topic 7 before any heading", true}});
  fake.Then([&] { EXPECT_EQ(Row(2), ui::PadRight("Unknown category/", 80)); });
  // Enter moves to the next message.
  Key("\r");
  fake.Then([&] {
    EXPECT_EQ(Row(2), ui::PadRight("Unknown category/", 80));
    EXPECT_EQ(Counter(), "(topic header: message 2 of 2)");
  });
  Esc();
  ReadMessagesOffline(false);
}

TEST_F(OfflineReaderTest, MailShowsAnEmptyLocationLineAndEndsLettersAtTheEndLine) {
  WriteMail();
  fake.Then([&] {
    // Mail has no category or topic, so row 2 is blank across all 80 columns.
    EXPECT_EQ(Row(2), std::string(80, ' '));
    EXPECT_EQ(Counter(), "(message 1 of 2)");
    EXPECT_EQ(WindowRow(1), "Item 1021    910303 08:02");
    EXPECT_EQ(WindowRow(5), "The lenses came today.");
    // The letter ends at its =END= line, which is not shown.
    EXPECT_EQ(WindowRow(6), "");
    EXPECT_TRUE(fake.ScreenContains(" F Forward"));
  });
  Esc();
  ReadMessagesOffline(false);
  EXPECT_EQ(static_cast<uint8_t>(FileText("MAIL.MSG")[0]), 175);
}

// A letter of 40 text lines under its header: more than the 17 rows of the window.
std::vector<BaseLine> LongLetters() {
  // The first line is the command's echo, which belongs to no message.
  std::vector<BaseLine> lines = {{"P 200?REA"}, {"Item 1    long letter", true}};
  for (int i = 1; i <= 40; ++i) lines.push_back({"Line " + std::to_string(i)});
  lines.push_back({"=END="});
  lines.push_back({"Item 2    short letter", true});
  lines.push_back({"Short."});
  return lines;
}

TEST_F(OfflineReaderTest, AMessageLongerThanTheWindowScrollsAndPages) {
  WriteMail(LongLetters());
  fake.Then([&] {
    EXPECT_FALSE(ContinuedAtTop());
    EXPECT_TRUE(ContinuedBelow());
    EXPECT_EQ(Cell(1, 21).attr, ui::Colour(ui::kBannerColour));
    EXPECT_EQ(WindowRow(17), "Line 16");
  });
  Scan(scan::kUp);  // nothing above the first line
  Scan(scan::kDown);
  fake.Then([&] {
    EXPECT_EQ(WindowRow(1), "Line 1");
    EXPECT_EQ(WindowRow(17), "Line 17");
    EXPECT_TRUE(ContinuedAtTop());
  });
  Key("2");  // five lines down
  fake.Then([&] { EXPECT_EQ(WindowRow(1), "Line 6"); });
  Key("8");
  fake.Then([&] { EXPECT_EQ(WindowRow(1), "Line 1"); });
  Scan(scan::kPgDn);
  fake.Then([&] {
    EXPECT_EQ(WindowRow(1), "Line 18");
    EXPECT_TRUE(ContinuedAtTop());
    EXPECT_TRUE(ContinuedBelow());
  });
  Scan(scan::kCtrlPgDn);
  fake.Then([&] {
    EXPECT_EQ(WindowRow(17), "Line 40");
    EXPECT_FALSE(ContinuedBelow());
  });
  Scan(scan::kPgDn);  // nothing below
  fake.Then([&] { EXPECT_EQ(WindowRow(17), "Line 40"); });
  Scan(scan::kPgUp);
  fake.Then([&] { EXPECT_EQ(WindowRow(1), "Line 7"); });
  Scan(scan::kCtrlPgUp);
  fake.Then([&] {
    EXPECT_EQ(WindowRow(1), "Item 1    long letter");
    EXPECT_FALSE(ContinuedAtTop());
  });
  // Space pages down, and from the last page goes to the next message; on the last page of
  // the last message it does nothing.
  Key("  ");
  fake.Then([&] { EXPECT_EQ(WindowRow(1), "Line 34"); });
  Key(" ");
  fake.Then([&] {
    EXPECT_EQ(Counter(), "(message 2 of 2)");
    EXPECT_EQ(WindowRow(2), "Short.");
  });
  Key(" ");
  fake.Then([&] { EXPECT_EQ(Counter(), "(message 2 of 2)"); });
  Esc();
  ReadMessagesOffline(false);
}

TEST_F(OfflineReaderTest, MovingByMessageStopsAtTheFirstAndTheLast) {
  std::vector<BaseLine> lines = {{"P 200?REA"}};
  for (int i = 1; i <= 12; ++i) {
    lines.push_back({"Item " + std::to_string(i), true});
    lines.push_back({"=END="});
  }
  WriteMail(lines);
  // The check runs later, when the reader reaches it, so c is captured by value rather than left
  // as a reference to a finished call.
  auto at = [&](int c) {
    fake.Then([&, c] {
      EXPECT_EQ(Counter(), "(message " + std::to_string(c) + " of 12)");
      EXPECT_EQ(WindowRow(1), "Item " + std::to_string(c));
    });
  };
  Scan(scan::kLeft);
  at(1);
  Key("B");
  at(1);
  // "6" moves ten messages on, from 1 to 11; a second "6" stops at 12 rather than going to 21.
  Key("6");
  at(11);
  Key("6");
  at(12);
  Scan(scan::kRight);
  // Right and Enter on the last message leave it in place.
  Key("\r");
  at(12);
  // "4" moves ten messages back, from 12 to 2, and the next "4" stops at 1.
  Key("4");
  at(2);
  Key("4");
  at(1);
  // Here "e" goes to the last message, "b" goes back one and "t" goes to the first.
  Key("e");
  at(12);
  Key("b");
  at(11);
  Key("t");
  at(1);
  Scan(scan::kEnd);
  at(12);
  Scan(scan::kHome);
  at(1);
  Esc();
  ReadMessagesOffline(false);
}

TEST_F(OfflineReaderTest, TopicJumpsMoveToTheNextOrPreviousTopic) {
  WriteBoard();
  // Messages 1 and 2 share a topic, so Ctrl+Right skips from message 1 to message 3.
  Scan(scan::kCtrlRight);
  fake.Then([&] { EXPECT_EQ(Counter(), "(topic header: message 3 of 3)"); });
  Scan(scan::kCtrlRight);  // no topic after the last
  fake.Then([&] { EXPECT_EQ(Counter(), "(topic header: message 3 of 3)"); });
  Scan(scan::kCtrlLeft);  // back to the last message of the topic before
  fake.Then([&] { EXPECT_EQ(Counter(), "(message 2 of 3)"); });
  Scan(scan::kCtrlLeft);  // the topic's messages run out at the first
  fake.Then([&] { EXPECT_EQ(Counter(), "(topic header: message 1 of 3)"); });
  Esc();
  ReadMessagesOffline(false);
}

TEST_F(OfflineReaderTest, SearchFindsTextInTheMessagesAndSaysWhenItIsNotThere) {
  WriteBoard();
  // The search places the matching line at the window's top, below the start of message 2, so the
  // window is marked as continued above.
  Key("/cheshire\r");
  fake.Then([&] {
    EXPECT_EQ(Counter(), "(message 2 of 3)");
    EXPECT_EQ(WindowRow(1), "A cheshire eyepiece does it.");
    EXPECT_TRUE(ContinuedAtTop());
  });
  Key("n");  // round the base back to the same line
  fake.Then([&] { EXPECT_EQ(WindowRow(1), "A cheshire eyepiece does it."); });
  Key("/ada\r");  // upper and lower case alike; the next one after the window's top
  fake.Then([&] {
    EXPECT_EQ(Counter(), "(topic header: message 3 of 3)");
    EXPECT_EQ(WindowRow(1), "KPL20417 [Ada Whitcombe]");
  });
  Key("N");  // wraps to the first message
  fake.Then([&] {
    EXPECT_EQ(Counter(), "(topic header: message 1 of 3)");
    EXPECT_EQ(WindowRow(1), "KPL20417 [Ada Whitcombe]");
  });
  // The command's echo and the category headings are no message's text.
  Key("/BRO NOR\r");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("\"BRO NOR\" not found.")); });
  // Space dismisses the not-found notice.
  Key(" ");
  Key("/Star Parties\r");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("\"Star Parties\" not found.")); });
  Key(" ");
  // After the failed searches the reader stays on the message it was showing.
  fake.Then([&] {
    EXPECT_FALSE(fake.ScreenContains("not found"));
    EXPECT_EQ(Counter(), "(topic header: message 1 of 3)");
  });
  Esc();
  ReadMessagesOffline(false);
}

TEST_F(OfflineReaderTest, FilesThatDisagreeShowTheWholeMessagesAfterAMessage) {
  WriteBoard();
  std::string text = FileText("PCPROG.MSG");
  // The message file loses its last 5 bytes, which leaves the last message incomplete, as in the
  // layout test.
  ASSERT_EQ(platform::dos::WriteWholeFile("PCPROG.MSG", text.substr(0, text.size() - 5)),
            platform::dos::kOk);
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("PCPROG.MSG and PCPROG.KEY do not "));
    EXPECT_TRUE(fake.ScreenContains("agree; the 2 whole messages are"));
  });
  Key(" ");
  fake.Then([&] { EXPECT_EQ(Counter(), "(topic header: message 1 of 2)"); });
  Scan(scan::kEnd);
  fake.Then([&] { EXPECT_EQ(Counter(), "(message 2 of 2)"); });
  Esc();
  ReadMessagesOffline(false);

  // Nothing whole: the message, and the reader is gone.
  ASSERT_EQ(platform::dos::WriteWholeFile("PCPROG.KEY", "\x01\x02"), platform::dos::kOk);
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("agree; no message in them is")); });
  Key(" ");
  ReadMessagesOffline(false);
  // The reader took the one queued space and ended, leaving no key waiting.
  EXPECT_FALSE(fake.KeyWaiting());
}

TEST_F(OfflineReaderTest, NothingIsShownWithoutAMessageFileOrAMessage) {
  auto before = Snapshot();
  // With no message file, the reader draws nothing.
  ReadMessagesOffline(false);
  EXPECT_EQ(Snapshot(), before);
  // A base without a message start is still marked read.
  WriteBoard({{"1 ?BRO NOR"}, {"No new messages."}});
  ReadMessagesOffline(false);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(static_cast<uint8_t>(FileText("PCPROG.MSG")[0]), 175);
}

}  // namespace
}  // namespace quillon::mail

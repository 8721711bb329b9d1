// The composition forms on the video buffer and the items they leave in the outgoing-items
// files, byte for byte: replies, letters, forwards and new topics from the reader and the
// menus, the library forms, saving and abandoning.
#include <gtest/gtest.h>

#include <filesystem>

#include "mail/item_forms.h"
#include "mail/outgoing_fixture.h"
#include "platform/keys.h"
#include "ui/colours.h"

namespace quillon::mail {
namespace {

namespace scan = platform::scan;

TEST_F(OutgoingTest, ABoardReplyQuotesTheMessageAndGoesToTheAuthor) {
  WriteBoard();
  // R opens a reply to the first message of the board base, quoted in the upper window.
  Key("R");
  // The quoted header sits on rows 2 to 5, the divider on row 7 names the scroll keys, the form's
  // frame on row 9 carries the topic name, and row 25 offers Ctrl-P.
  fake.Then([&] {
    EXPECT_EQ(Text(2, 1, 47), "Category 2,  Topic 1    Collimating a Newtonian");
    EXPECT_EQ(Text(5, 1, 24), "KPL20417 [Ada Whitcombe]");
    EXPECT_EQ(Cell(1, 2).attr, ui::Colour(ui::kTextColour));
    EXPECT_EQ(Text(7, 1, 3), "\xC4\xC4\xC4");
    EXPECT_EQ(Text(7, 4, 12), "F5\xC4Scroll up");
    EXPECT_EQ(Text(7, 20, 20), "F6 or F9\xC4Scroll down");
    EXPECT_EQ(Text(9, 7, 25), " Collimating a Newtonian ");
    EXPECT_TRUE(Row(25).find("Ctrl-P Private") != std::string::npos);
  });
  Key("A laser, then.");
  // F6 scrolls the quote down, bringing the "Sub:" line to row 2 and the message text into view,
  // while the typed reply on row 10 stays put.
  Scan(scan::F(6));
  fake.Then([&] {
    EXPECT_EQ(Text(2, 1, 28), "Sub: Collimating a Newtonian");
    EXPECT_EQ(Text(6, 1, 30), "Why not a laser?  It is quick.");
    EXPECT_EQ(Text(10, 6, 14), "A laser, then.");
  });
  // F9 scrolls down too, but it stops once the message's last line is shown, so row 2 is
  // unchanged.
  Scan(scan::F(9));  // the message's end is in view: no further
  fake.Then([&] { EXPECT_EQ(Text(2, 1, 28), "Sub: Collimating a Newtonian"); });
  Scan(scan::F(5));
  // Two F5 presses would climb past the top; the second does nothing, leaving the category line on
  // row 2.
  Scan(scan::F(5));  // its first line is at the top: no further
  fake.Then([&] { EXPECT_EQ(Text(2, 1, 10), "Category 2"); });
  Esc();  // saved
  Esc();  // out of the reader
  // The keys and checks queued above are played inside this call, while the reader runs.
  ReadMessagesOffline(false);

  auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  OutgoingItem want;
  want.active = true;
  want.category = 2;
  want.topic = 1;
  want.toAddress = want.firstTo = "KPL20417";  // past the subject line of a topic's first message
  EXPECT_EQ(items[0].record, want);
  // Only the typed line is stored, after a line holding the 0x14 marker; the quoted message is not
  // copied into the item.
  EXPECT_EQ(items[0].text, "\x14\r\nA laser, then.\r\n");
  EXPECT_TRUE(Entry().ActivityFlags[settings::kOutgoingFlag]);
}

// A file that cannot take the item: the user is told and is back in the form with the text.
TEST_F(OutgoingTest, AnItemThatCannotBeStoredStaysInItsForm) {
  // A directory under the outgoing file's name makes the append fail.
  std::filesystem::create_directory(drive.Path() / "PCPROG.REP");
  WriteBoard();
  Key("R");
  Key("Kept.");
  Esc();
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("could not be written")); });
  // The space clears the error, leaving the form open with the typed text, and the activity flag
  // is still clear.
  Key(" ");
  fake.Then([&] {
    EXPECT_EQ(Text(10, 6, 5), "Kept.");
    EXPECT_FALSE(Entry().ActivityFlags[settings::kOutgoingFlag]);
    // The directory goes while the form is still open, so the next save can create the file.
    std::filesystem::remove(drive.Path() / "PCPROG.REP");
  });
  Esc();
  Esc();
  ReadMessagesOffline(false);
  auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "\x14\r\nKept.\r\n");
}

TEST_F(OutgoingTest, AReplyMadePrivateAndPublicAgainKeepsTheTopicAsSubject) {
  WriteBoard();
  // Right moves to the second message, a reply, whose first line is a "Message" line rather than a
  // header.
  Scan(scan::kRight);  // a reply, with its "Message" line first
  Key("R");
  Key("Be quick.");
  // Ctrl-P turns the reply private: the To field takes the message's author, the subject field
  // takes the topic name, no Path\File field appears, and row 24 now offers Ctrl-P Public.
  Ctrl('P');
  fake.Then([&] {
    EXPECT_EQ(Text(9, 5, 12), "To: BXT11111");
    EXPECT_EQ(Text(11, 5, 40), "Subject or file: Collimating a Newtonian");
    EXPECT_FALSE(fake.ScreenContains("Path\\File:"));
    EXPECT_TRUE(Row(24).find("Ctrl-P Public") != std::string::npos);
    EXPECT_EQ(Text(13, 6, 9), "Be quick.");
  });
  // Back to public: the stored item is not mail, yet it keeps the address and subject the private
  // form filled in.
  Ctrl('P');
  fake.Then([&] { EXPECT_TRUE(Row(25).find("Ctrl-P Private") != std::string::npos); });
  Esc();
  Esc();
  ReadMessagesOffline(false);
  auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FALSE(items[0].record.isMail);
  EXPECT_EQ(items[0].record.toAddress, "BXT11111");
  EXPECT_EQ(items[0].record.subject, "Collimating a Newtonian");
  EXPECT_EQ(items[0].text, "\x14\r\nBe quick.\r\n");
}

TEST_F(OutgoingTest, AReplyToALetterCopiesEveryOtherAddressee) {
  WriteMail(kLetterBase);
  Key("R");
  fake.Then([&] {
    EXPECT_EQ(Text(2, 1, 12), "Item 0001021");
    EXPECT_EQ(Text(9, 5, 12), "To: KPL20417");
    EXPECT_EQ(Text(12, 5, 10), "Path\\File:");
    // A letter's reply form has Path\File but no public or private choice.
    EXPECT_FALSE(fake.ScreenContains("Public"));
  });
  Key("Thanks.");  // the form starts in the text
  Esc();
  Esc();
  ReadMessagesOffline(false);
  auto items = Items("MAIL.REP");
  ASSERT_EQ(items.size(), 1u);
  OutgoingItem want;
  want.active = want.isMail = want.mailOnly = true;
  want.toAddress = want.firstTo = "KPL20417";
  want.subject = want.firstSubject = "Lenses for the club";
  want.itemNumber = "0001021";
  EXPECT_EQ(items[0].record, want);
  // The other addressees travel in the text, as a second 0x14 block holding one "*ACC," command
  // line after the typed reply.
  EXPECT_EQ(items[0].text, "\x14\r\nThanks.\r\n\x14\r\n*ACC,BXT11111,ZZZ00001\r\n");
  EXPECT_TRUE(
      settings::GuildHouses.Entry(settings::kMailEntry).ActivityFlags[settings::kOutgoingFlag]);
}

TEST_F(OutgoingTest, CopiesFillLinesOfSixtyAndStopAtTheLettersEnd) {
  std::vector<BaseLine> base = {
      {"P 200?REA"}, {"Item 0001030", true}, {"Date: 910303 08:02"}, {"From: KPL20417 Ada"}};
  base.push_back({"To: J.DOE"});
  // Seven addresses of nine characters each. After "*ACC," six of them with their commas come to
  // 59 characters, and a seventh would pass sixty, so ADDRESS7X starts a second line.
  for (int i = 1; i <= 7; ++i) base.push_back({"    ADDRESS" + std::to_string(i) + "X"});
  base.push_back({""});
  base.push_back({"cc: LASTONE"});
  base.push_back({"    KPL20417"});
  base.push_back({"=END="});  // no empty line before the letter's end
  base.push_back({"Item 0001031", true});
  base.push_back({"Date: 910303 08:02"});
  base.push_back({"From: NEXTONE Sam"});
  base.push_back({"=END="});
  WriteMail(base);
  Key("R");
  Esc();
  Esc();
  ReadMessagesOffline(false);
  auto items = Items("MAIL.REP");
  ASSERT_EQ(items.size(), 1u);
  // Copies are never kept in the record's ccList, only in the text.
  EXPECT_EQ(items[0].record.ccList, "");
  EXPECT_EQ(items[0].record.toAddress, "KPL20417");
  // J.DOE from the To line and KPL20417, the author replied to, are not copied, and NEXTONE, after
  // "=END=", is not read.
  EXPECT_EQ(items[0].text,
            "\x14\r\n\r\n"
            "\x14\r\n*ACC,ADDRESS1X,ADDRESS2X,ADDRESS3X,ADDRESS4X,ADDRESS5X,ADDRESS6X\r\n"
            "\x14\r\n*ACC,ADDRESS7X,LASTONE\r\n");
}

TEST_F(OutgoingTest, ALetterIsForwardedByItsItemNumber) {
  WriteMail(kLetterBase);
  Key("F");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("Forward to:"));
    EXPECT_TRUE(fake.ScreenContains("Forward letter"));
  });
  // A forward has no text to compose: the address and Enter store it, and the single Esc leaves
  // the reader.
  Key("ABC99\r");
  Esc();
  ReadMessagesOffline(false);
  auto items = Items("MAIL.REP");
  ASSERT_EQ(items.size(), 1u);
  OutgoingItem want;
  want.active = want.isMail = want.isForward = true;
  want.itemNumber = "0001021";
  want.toAddress = "ABC99";
  EXPECT_EQ(items[0].record, want);
  // The letter goes by its item number alone, so the stored text is empty.
  EXPECT_EQ(items[0].text, "");
}

TEST_F(OutgoingTest, ALetterWithoutAnItemLineBeforeItsLastCannotBeForwarded) {
  WriteMail({{"P 200?REA"},
             {"From: KPL20417 Ada", true},
             {"Sub: No number"},
             {"Item 0001040"},
             {"=END="}});
  Key("F");
  Esc();
  ReadMessagesOffline(false);
  // With no item number found for the letter, F stores nothing and the outgoing file is never
  // created.
  EXPECT_FALSE(platform::dos::FileExists("MAIL.REP"));
}

TEST_F(OutgoingTest, ABoardMessageSentByMailCannotSmuggleServiceCommands) {
  WriteBoard({{"1 ?BRO NOR"},
              {" ************"},
              {"Category 2,  Topic 1    Collimating a Newtonian", true},
              {"Message 4   910303 08:02"},
              {"KPL20417 [Ada Whitcombe]"},
              {" indented"},
              {"*ACC,XYZ"},
              {" ------------"}});
  Key("F");
  Key("BXT11111\r");
  Esc();
  ReadMessagesOffline(false);
  auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  OutgoingItem want;
  want.active = want.isMail = want.mailOnly = true;
  want.toAddress = "BXT11111";
  EXPECT_EQ(items[0].record, want);
  // Forwarded board text gains a trailing space on each line, the "*ACC,XYZ" line is pushed in by
  // a space so the service cannot take it as a command, and the dashed separator is not sent.
  EXPECT_EQ(items[0].text,
            "Category 2,  Topic 1    Collimating a Newtonian \r\n\x14\r\n"
            "Message 4   910303 08:02 \r\n"
            "KPL20417 [Ada Whitcombe] \r\n"
            " indented \r\n\x14\r\n"
            " *ACC,XYZ \r\n");
}

TEST_F(OutgoingTest, ANewTopicRefusesALongHeaderAndJoinsItsTwoTexts) {
  // The topic name and Enter move the cursor into the header window.
  Key("Dark skies\r");
  fake.Then([&] {
    EXPECT_EQ(Text(2, 5, 22), "Topic name: Dark skies");
    EXPECT_TRUE(fake.ScreenContains("Switch windows"));
  });
  Key("one\rtwo\rthree\rfour");
  Esc();
  // Four header lines are refused on save, since the header holds three at most.
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("topic header holds at most 3")); });
  Key(" ");
  Ctrl('Y');  // the fourth line goes
  // Ctrl-Y removed the fourth line's text, and backspace joins away the empty line it left; Ctrl-W
  // then moves to the body window.
  Key("\x08");
  Ctrl('W');
  Key("Where do you go?");
  Esc();
  // Runs the form for a new topic in category 3, the category the stored record carries.
  NewItem(false, true, 3, 0, false);
  auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  OutgoingItem want;
  want.active = want.isNewTopic = true;
  want.category = 3;
  want.topicName = "Dark skies";
  EXPECT_EQ(items[0].record, want);
  // Each header line becomes a 0x14 block, and a block holding 0x04 divides the header from the
  // body text.
  EXPECT_EQ(items[0].text,
            "\x14\r\none\r\n\x14\r\ntwo\r\n\x14\r\nthree\r\n\x14\r\n\x04\r\n"
            "\x14\r\nWhere do you go?\r\n");
}

TEST_F(OutgoingTest, AbandoningAsksFirstAndWritesNothing) {
  Key("Hello");
  Ctrl('A');
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("Really abort?"));
    EXPECT_TRUE(fake.ScreenContains("No, continue editing"));
  });
  // "n" closes the question and goes back to editing, keeping the text.
  Key("n");
  fake.Then([&] { EXPECT_FALSE(fake.ScreenContains("Really abort?")); });
  Ctrl('A');
  Key("y");
  NewItem(false, true, 3, 0, false);
  EXPECT_FALSE(platform::dos::FileExists("PCPROG.REP"));
  EXPECT_FALSE(Entry().ActivityFlags[settings::kOutgoingFlag]);
}

TEST_F(OutgoingTest, ANewLetterTakesItsSubjectFromAnAttachedFile) {
  // The mail entry is current, so the letter is stored in MAIL.REP.
  settings::state.CurrentGuildHouse = settings::kMailEntry;
  Key("KPL20417\r\rNotes\r");
  Key("C:\\DOCS\\STARS.TXT\r");
  // Entering the attached file's path fills the subject with the file's name, STARS.TXT.
  fake.Then([&] { EXPECT_EQ(Text(4, 22, 9), "STARS.TXT"); });
  Ctrl('E');
  // A second path replaces the file name but leaves the subject as it was, since a path was
  // already there.
  Key("\r\r\rD:\\OTHER.TXT\r");  // a path already there leaves the subject alone
  Key("See the file.");
  Ctrl('S');
  NewItem(true, false, 0, 0, false);
  auto items = Items("MAIL.REP");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].record.subject, "STARS.TXT");
  EXPECT_EQ(items[0].record.fileName, "D:\\OTHER.TXT");
  // A new letter has no first addressee, unlike a reply.
  EXPECT_EQ(items[0].record.firstTo, "");
  EXPECT_EQ(items[0].text, "\x14\r\nSee the file.\r\n");
}

TEST_F(OutgoingTest, ASearchNeedsKeywordsOrAnUploader) {
  // Saving an empty search is refused until keywords or an uploader are given.
  Esc();
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("You must specify either the")); });
  Key(" ");
  Scan(scan::kDown);
  // ADA is the uploader, stored as firstTo; the next field's "30" goes to ccList.
  Key("ADA\r30");
  Esc();
  NewItem(false, false, 0, 1, true);
  auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].record.isLibrary);
  EXPECT_EQ(items[0].record.topic, 1);
  EXPECT_EQ(items[0].record.toAddress, "");
  EXPECT_EQ(items[0].record.firstTo, "ADA");
  EXPECT_EQ(items[0].record.ccList, "30");
  EXPECT_EQ(items[0].text, "\x14\r\n\r\n");
}

TEST_F(OutgoingTest, AnUploadRefusesALongDescriptionOfMoreThanTenLines) {
  Key("C:\\UP\\STARS.ZIP\rSTARS.ZIP\r");
  // 0x18 moves past the two file fields; category 2, then STARS, CATALOG and the short description
  // fill toAddress, firstTo and ccList.
  Key("\x18"
      "2\rSTARS\rCATALOG\rBright stars\r");
  for (int i = 1; i <= 10; ++i) Key("line " + std::to_string(i) + "\r");
  // An eleventh line makes the save fail, since the long description holds at most ten.
  Key("line 11");
  Esc();
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("long description holds at most")); });
  Key(" ");
  Ctrl('Y');  // the eleventh line goes
  Key("\x08");
  Esc();
  NewItem(false, false, 1, 0, true);
  auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  OutgoingItem want;
  want.active = want.isLibrary = true;
  want.category = 2;
  want.fileName = "C:\\UP\\STARS.ZIP";
  want.subject = "STARS.ZIP";
  want.toAddress = "STARS";
  want.firstTo = "CATALOG";
  want.ccList = "Bright stars";
  EXPECT_EQ(items[0].record.category, want.category);
  EXPECT_EQ(items[0].record.fileName, want.fileName);
  EXPECT_EQ(items[0].record.subject, want.subject);
  EXPECT_EQ(items[0].record.toAddress, want.toAddress);
  EXPECT_EQ(items[0].record.firstTo, want.firstTo);
  EXPECT_EQ(items[0].record.ccList, want.ccList);
  EXPECT_EQ(items[0].record, want);
  std::string text;
  // Each description line is stored as its own 0x14 block.
  for (int i = 1; i <= 10; ++i) text += "\x14\r\nline " + std::to_string(i) + "\r\n";
  EXPECT_EQ(items[0].text, text);
}

}  // namespace
}  // namespace quillon::mail

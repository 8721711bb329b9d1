// The list of waiting items: the rows it shows, delete and undelete, an edit that moves the item
// to the end of the file with its new text, and the tidy-up when it is left.
#include <gtest/gtest.h>

#include "mail/outgoing_fixture.h"
#include "platform/keys.h"
#include "ui/colours.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;
namespace scan = platform::scan;

class EditListTest : public OutgoingTest {
 protected:
  int64_t Add(OutgoingItem item, const std::string& text) {
    int64_t position = 0;
    EXPECT_EQ(AppendItem(item, text, "PCPROG.REP", position), AppendResult::Appended);
    return position;
  }
  void AddBoardItems() {
    WriteBoard();  // the topic and category names
    OutgoingItem reply;
    reply.category = 2;
    reply.topic = 1;
    Add(reply, "\x14\r\nFirst reply\r\n");
    OutgoingItem letter;
    letter.isMail = letter.mailOnly = true;
    letter.toAddress = "KPL20417";
    letter.subject = "Lenses";
    Add(letter, "\x14\r\nA letter\r\n");
    OutgoingItem search;
    search.isLibrary = true;
    search.topic = 1;
    search.firstTo = "ADA";
    Add(search, "\x14\r\n\r\n");
    OutgoingItem topic;
    topic.isNewTopic = true;
    topic.category = 3;
    topic.topicName = "Dark skies";
    Add(topic, "\x14\r\nhead\r\n\x14\r\n\x04\r\n\x14\r\nbody\r\n");
  }
};

TEST_F(EditListTest, ShowsTheItemsOfItsKindAndDeletesAndUndeletes) {
  AddBoardItems();
  fake.Then([&] {
    EXPECT_EQ(Text(3, 3, 76),
              std::string("Message to Collimating a Newtonian Topic in Telescopes and Equipment "
                          "Category")
                  .substr(0, 76));
    EXPECT_EQ(Text(4, 3, 25), "Letter to KPL20417 re Len");
    EXPECT_EQ(Text(5, 3, 42), "New Dark skies Topic in Star Parties Categ");
    EXPECT_EQ(Text(6, 3, 10), "          ");
    EXPECT_EQ(Cell(3, 3).attr, ui::Colour(ui::kSelectedColour));
    EXPECT_EQ(Cell(3, 4).attr, ui::Colour(ui::kListColour));
  });
  Key("d");
  Scan(scan::kDown);
  Scan(scan::kDown);
  Key("D");
  Key("D");           // undeleted
  Scan(scan::kDown);  // past the last: nothing
  fake.Then([&] {
    EXPECT_EQ(Text(3, 3, 19), "Deleted: Message to");
    EXPECT_EQ(Text(5, 3, 4), "New ");
    EXPECT_EQ(Cell(3, 5).attr, ui::Colour(ui::kSelectedColour));
  });
  Esc();
  EditList(false);
  auto items = Items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_FALSE(items[0].record.active);
  EXPECT_TRUE(items[1].record.active && items[2].record.active && items[3].record.active);
  EXPECT_TRUE(Entry().ActivityFlags[settings::kOutgoingFlag]);

  fake.Then([&] { EXPECT_EQ(Text(3, 3, 30), "Library search for ALL/ADA/ALL"); });
  Key("D");
  Esc();
  EditList(true);
  EXPECT_TRUE(dos::FileExists("PCPROG.REP"));  // the letter and the topic wait still

  Key("D");
  Scan(scan::kDown);
  Key("D");
  Esc();
  EditList(false);
  EXPECT_FALSE(dos::FileExists("PCPROG.REP"));
  EXPECT_FALSE(Entry().ActivityFlags[settings::kOutgoingFlag]);
}

// Editing the item in front of the last and then the former last: each text must be the one
// typed, even though the first edit changed the former last record's link on disk.
TEST_F(EditListTest, EditedItemsMoveToTheEndWithTheirNewTexts) {
  AddBoardItems();
  Scan(scan::kDown);
  Key("E");  // the letter: its form starts in the text
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("A letter")); });
  Ctrl('Y');
  Key("New letter text");
  Esc();
  fake.Then([&] {
    EXPECT_EQ(Text(4, 3, 4), "New ");
    EXPECT_EQ(Text(5, 3, 25), "Letter to KPL20417 re Len");
    EXPECT_EQ(Cell(3, 4).attr, ui::Colour(ui::kSelectedColour));
  });
  Key("E");  // the topic, which was last
  Key("\r");
  Ctrl('W');
  Ctrl('Y');
  Key("new body");
  Esc();
  Esc();
  EditList(false);

  auto items = Items();
  ASSERT_EQ(items.size(), 6u);
  EXPECT_FALSE(items[1].record.active);
  EXPECT_FALSE(items[3].record.active);
  EXPECT_TRUE(items[4].record.active);
  EXPECT_EQ(items[4].record.subject, "Lenses");
  EXPECT_EQ(items[4].text, "\x14\r\nNew letter text\r\n");
  EXPECT_TRUE(items[5].record.isNewTopic);
  EXPECT_EQ(items[5].text, "\x14\r\nhead\r\n\x14\r\n\x04\r\n\x14\r\nnew body\r\n");
  EXPECT_EQ(items[3].text, "\x14\r\nhead\r\n\x14\r\n\x04\r\n\x14\r\nbody\r\n");  // kept whole
}

TEST_F(EditListTest, AnAbandonedEditChangesNothing) {
  AddBoardItems();
  const std::string before = FileText("PCPROG.REP");
  Key("E");
  Key("more");
  Ctrl('A');
  Key("Y");
  Esc();
  EditList(false);
  EXPECT_EQ(FileText("PCPROG.REP"), before);
}

// A damaged file is repaired as the list opens: the user is told where its damaged part went,
// the whole items are listed, and an edited item is saved again.
TEST_F(EditListTest, ADamagedFileIsRepairedLosingNothing) {
  AddBoardItems();
  const std::string bytes = FileText("PCPROG.REP");
  mail::OutgoingChain sound = mail::ReadOutgoingChain(bytes);
  ASSERT_GE(sound.items.size(), 2u);
  // The last record cut short: the items before it are whole.
  const std::string damaged = bytes.substr(0, bytes.size() - 30);
  ASSERT_EQ(dos::WriteWholeFile("PCPROG.REP", damaged), dos::kOk);
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("PCPROG.BAD")); });
  Key(" ");
  fake.Then([&] { EXPECT_EQ(Text(4, 3, 6), "Letter"); });
  Scan(scan::kDown);
  Key("E");
  Esc();  // saved as it is: the edited item goes to the end of the repaired file
  Esc();
  EditList(false);
  const int64_t cut = sound.items.back().position;
  EXPECT_EQ(FileText("PCPROG.BAD"), damaged.substr(static_cast<size_t>(cut)));
  mail::OutgoingChain chain = mail::ReadOutgoingChain(FileText("PCPROG.REP"));
  EXPECT_FALSE(chain.damaged);
  // The whole items, and the edited letter at the end.
  EXPECT_EQ(chain.items.size(), sound.items.size() - 1 + 1);
  EXPECT_TRUE(chain.items.back().record.isMail);
}

// Beyond 100 waiting items the list holds the first 100; only they are written back, so the
// 101st stays as it was whatever is done to the others.
TEST_F(EditListTest, OnlyTheFirstHundredItemsAreListedAndWrittenBack) {
  for (int k = 1; k <= 101; ++k) {
    OutgoingItem letter;
    letter.isMail = letter.mailOnly = true;
    letter.toAddress = "A" + std::to_string(1000 + k);
    Add(letter, "\x14\r\nText\r\n");
  }
  for (int k = 0; k < 120; ++k) Scan(scan::kDown);  // stops at the hundredth
  fake.Then([&] {
    EXPECT_EQ(Text(23, 3, 15), "Letter to A1100");
    EXPECT_EQ(Cell(3, 23).attr, ui::Colour(ui::kSelectedColour));
  });
  Key("D");
  Esc();
  EditList(false);
  auto items = Items();
  ASSERT_EQ(items.size(), 101u);
  EXPECT_TRUE(items[98].record.active);
  EXPECT_FALSE(items[99].record.active);
  EXPECT_TRUE(items[100].record.active);
}

}  // namespace
}  // namespace quillon::mail

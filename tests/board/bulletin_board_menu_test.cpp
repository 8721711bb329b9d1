// The Bulletin Board menu on the video buffer in the started program: its lines and marks, the
// keys that lead elsewhere, the marking keys, and pass 2 started from it.
#include "board/bulletin_board_menu.h"

#include <string>

#include "board/topic_list.h"
#include "board/topic_marks_file.h"
#include "frame/frame_fixture.h"
#include "library/library_state.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "script/script_state.h"
#include "settings/guildhouse_table.h"
#include "ui/colours.h"
#include "ui/text_utils.h"

namespace quillon::board {
namespace {

namespace dos = platform::dos;
namespace scan = platform::scan;

// Each test starts with three GuildHouses whose work files are GH1, GH2 and GH3, and GuildHouse 1
// current; GuildHouse 3's page, 420, has no library.
class BulletinBoardMenuTest : public frame::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    settings::GuildHouses.GuildHouseCount = 3;
    const char* names[] = {"PC Programmers", "Amateur Astronomers", "Model Railways"};
    const char* pages[] = {"615", "616", "420"};
    for (int i = 1; i <= 3; ++i) {
      settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(i);
      entry.WorkFileBase = std::string("GH") + static_cast<char>('0' + i);
      entry.Page = pages[i - 1];
      entry.Name = names[i - 1];
    }
    settings::state.CurrentGuildHouse = 1;
  }
  settings::GuildHouseEntry& Entry() { return settings::CurrentEntry(); }
  void Key(const std::string& keys) { fake.TypeText(keys); }
  void Esc() { fake.TypeText("\x1b"); }
  // Runs the menu on the keys scheduled so far; they end by leaving it.
  void Menu() {
    BulletinBoardMenu();
    // All the scheduled keys must have been read, so a key left over means the menu was left too
    // early.
    EXPECT_FALSE(fake.KeyWaiting());
  }
};

TEST_F(BulletinBoardMenuTest, DrawnWithItsMarks) {
  Entry().ActivityFlags[settings::kOutgoingFlag] = true;  // outgoing items wait
  Entry().ActivityFlags[settings::kNewMessagesFlag] = true;
  fake.Then([&] {
    const std::string title = " GuildHouse menu - PC Programmers (Bulletin Board section) ";
    EXPECT_EQ(Text(3, 3, static_cast<int>(title.size())), title);
    EXPECT_EQ(Text(5, 3, 19), "On-line operations:");
    EXPECT_EQ(Text(6, 5, 27), "A Download all new messages");
    // Cell takes the column first, unlike Text: (5, 6) is the "A" key letter.
    EXPECT_EQ(Cell(5, 6).attr, ui::Colour(ui::kKeyColour));
    // The pending mark before "O", and the mark of the line it concerns.
    EXPECT_EQ(Text(9, 3, 31), "\xAF O Perform pending operations:");
    EXPECT_EQ(Text(10, 7, 28), "\x04 Send messages/start topics");
    EXPECT_EQ(Text(11, 7, 24), "  Download marked topics");
    EXPECT_EQ(Text(16, 5, 26), "2 Perform automatic pass 2");
    EXPECT_EQ(Text(18, 3, 17), "Topic management:");
    EXPECT_EQ(Text(19, 3, 26), "  M Mark topics found by C");
    EXPECT_EQ(Text(22, 5, 19), "U Update topic list");
    EXPECT_EQ(Text(5, 40, 19), "Message management:");
    EXPECT_EQ(Text(6, 40, 30), "\xAF R Read and reply to messages");
    EXPECT_EQ(Text(10, 42, 15), "B View bulletin");
    EXPECT_EQ(Text(13, 42, 23), "  \x1B Previous GuildHouse");
    EXPECT_EQ(Text(15, 42, 28), "  \x19 Software Library section");
    EXPECT_EQ(Text(19, 42, 23), "Esc Return to Main menu");
    EXPECT_EQ(Text(24, 3, 11), "Command [ ]");
  });
  Esc();
  Menu();
  EXPECT_EQ(settings::state.NavigationCode, 0);

  // Page 420 has no library: no line for it.
  settings::state.CurrentGuildHouse = 3;
  fake.Then([&] {
    // Without a library, the F2 line takes row 15.
    EXPECT_EQ(Text(15, 42, 20), " F2 Go to OV Mail me");
    EXPECT_FALSE(fake.ScreenContains("Software Library section"));
  });
  Esc();
  Menu();
}

TEST_F(BulletinBoardMenuTest, KeysThatLeadElsewhere) {
  struct Case {
    int guildHouse;
    platform::KeyWord key;
    int code;  // NavigationCode afterwards
    int section;
  };
  const platform::KeyWord left = platform::MakeKeyWord(scan::kLeft, 0);
  const platform::KeyWord right = platform::MakeKeyWord(scan::kRight, 0);
  const platform::KeyWord down = platform::MakeKeyWord(scan::kDown, 0);
  // A plain number as code names the GuildHouse shown next. Left from the first GuildHouse and
  // right from the last go to the mail menu instead. Down keeps the number and switches to section
  // 2.
  const Case cases[] = {
      {1, left, settings::kToMailMenu, 1},
      {2, left, 1, 1},
      {2, right, 3, 1},
      {3, right, settings::kToMailMenu, 1},
      {2, down, 2, 2},
      {3, down, 3, 2},  // no library: the dispatcher shows the board again
      {1, platform::MakeKeyWord(scan::F(2), 0), settings::kToMailMenu, 1},
      {1, platform::MakeKeyWord(scan::F(3), 0), settings::kToMiscOptionsMenu, 1},
      {1, platform::MakeKeyWord(scan::F(4), 0), settings::kToTerminalMenu, 1},
      {1, platform::KeyForChar('1'), settings::kToAutomaticPassOne, 1},
      {1, platform::KeyForChar(27), settings::kToMainMenu, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.guildHouse << " " << c.key);
    settings::state.CurrentGuildHouse = c.guildHouse;
    // Reset for every case, so that a down key in the case before does not carry over.
    settings::state.GuildHouseSection = 1;
    fake.PressKey(c.key);
    Menu();
    EXPECT_EQ(settings::state.NavigationCode, c.code);
    EXPECT_EQ(settings::state.GuildHouseSection, c.section);
  }
}

TEST_F(BulletinBoardMenuTest, MarkingNeedsACheckFirstUnlessForced) {
  // GH1.TMK holds category 1's opening record and one topic marked "NEW".
  ASSERT_EQ(dos::WriteWholeFile("GH1.TMK", EncodeTopicMarks({{1, 0, 0, ""}, {1, 7, 2, "NEW"}})),
            dos::kOk);
  Entry().ActivityFlags[settings::kCheckResultFlag] = true;
  Entry().TopicMarkOrigin = kWholeListOrigin;
  // The mark before "M" shows that a check's result waits.
  fake.Then([&] { EXPECT_EQ(Text(19, 3, 1), "\xAF"); });
  // The marks come from the whole list, not from a check, so plain "m" is refused with a note.
  Key("m");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("This operation must be preceded by"));
    EXPECT_TRUE(fake.ScreenContains("\"C\" above."));
  });
  Key(" ");
  fake.Then([&] { EXPECT_EQ(Text(19, 3, 1), " "); });  // the check's result was seen
  // Alt-M marks anyway and opens the topics, with "NEW" shown at column 60.
  fake.PressKey(platform::MakeKeyWord(50, 0));         // Alt-M
  fake.Then([&] { EXPECT_EQ(Text(5, 60, 3), "NEW"); });
  // The first Esc leaves the marking screen, the second leaves the menu.
  Esc();
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Bulletin Board section")); });
  Esc();
  Menu();
  EXPECT_FALSE(Entry().ActivityFlags[settings::kCheckResultFlag]);
  // Marking consumed the check's result and left topics marked.
  EXPECT_TRUE(Entry().ActivityFlags[settings::kTopicsMarkedFlag]);

  // With marks made by the check, plain "M" opens the marking screen straight away.
  Entry().TopicMarkOrigin = kCheckOrigin;
  Key("M");
  fake.Then([&] { EXPECT_EQ(Text(5, 60, 3), "NEW"); });
  // After "K" on the only topic, no topics are left marked.
  Key("K");
  Esc();
  Esc();
  Menu();
  EXPECT_FALSE(Entry().ActivityFlags[settings::kTopicsMarkedFlag]);
}

TEST_F(BulletinBoardMenuTest, PassTwoFindsNoListOfThisGuildHouseLoaded) {
  const auto kept = script::passHooks.RunAutomaticPassTwo;
  bool ran = false;
  // The pass is replaced, so the test only looks at what is loaded when pass 2 starts.
  script::passHooks.RunAutomaticPassTwo = [&] {
    ran = true;
    EXPECT_FALSE(topics.TopicListLoaded);
    EXPECT_FALSE(library::state.LibraryIndexLoaded);
  };
  LoadTopicList();
  library::state.LibraryIndexLoaded = true;  // as the library's screens leave it
  Key("2");
  Esc();
  Menu();
  // Restored, so later tests run the real pass 2.
  script::passHooks.RunAutomaticPassTwo = kept;
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace quillon::board

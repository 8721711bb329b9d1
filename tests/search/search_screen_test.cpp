// The search screen: the results list with GuildHouse, topic, author, date and the line found;
// Enter opens the message in the off-line reader, Esc comes back to the list; a message found
// only in an archive opens in the file reader at its line.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/board_state.h"
#include "mail/capture_engine.h"
#include "mail/offline_reader.h"
#include "platform/keys.h"
#include "search/search_fixture.h"
#include "search/search_hooks.h"
#include "search/search_screen.h"
#include "ui/colours.h"
#include "ui/text_utils.h"
#include "util/file_reader.h"

namespace quillon::search {
namespace {

namespace scan = platform::scan;

// Every source holds "brush": two board messages, one letter and one archived message that no base
// holds, which makes four rows in the results list.
class SearchScreenTest : public SearchTest {
 protected:
  // A result opens in the off-line reader, or in the file reader if it was found only in the
  // archive, so both are set up before any key is typed.
  void SetUp() override {
    SearchTest::SetUp();
    board::InitialiseBoard();
    util::InitialiseFileReader();
    // Only the second message is given its own date, so the list can tell the two apart: 870301
    // for the first and 870302 for the second.
    WriteBase("PCPROG",
              Joined({BoardMessage(2, 1, 1, "KPL20417 [Ada Whitcombe]", "Lens cleaning",
                                   {"Use a soft brush."}),
                      BoardMessage(2, 1, 2, "BXT11111 [Sam Orr]", "Lens cleaning",
                                   {"Never with a cloth, never a brush."}, "870302 08:05")}));
    // The letter's date comes from its "Item" line, which the list shows as 870303.
    WriteBase("MAIL", {{"P 200?REA"},
                       {"Item 1021 870303 09:10", true},
                       {"From: QQQ00001 Jo"},
                       {"Sub: Brushes"},
                       {""},
                       {"A brush for you."},
                       {"=END="}});
    // No base holds this message and its header has no "Category", so it can be reached only
    // through the archive.
    WriteFile("INPUT.TXT",
              "PC Programmers\r\nTopic 8  Message 1 of 1  860101 10:00\r\n"
              "KPL20417 [Ada Whitcombe]\r\nSub: Old times\r\n\r\n"
              "An old brush.\r\n----------\r\n");
  }
  void Key(const std::string& keys) { fake.TypeText(keys); }
  void Scan(uint8_t code) { fake.PressScan(code); }
  // Trailing blanks are cut. On a row of only blanks, find_last_not_of gives npos and npos + 1
  // wraps to 0, so the result is "".
  std::string Trimmed(int row) {
    std::string text = Row(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST_F(SearchScreenTest, ResultsOpenInTheReaderAndEscComesBackToTheList) {
  Key("brush\r");
  fake.Then([&] {
    // Columns are cut to their width. "PC Programmers" shows as "PC Programmer", and the second
    // line found stops at "never a".
    EXPECT_EQ(Trimmed(4), "GuildHouse    Topic                Author     Date   Line found");
    EXPECT_EQ(Trimmed(5), "PC Programmer Lens cleaning        KPL20417   870301 Use a soft brush.");
    EXPECT_EQ(Trimmed(6),
              "PC Programmer Lens cleaning        BXT11111   870302 Never with a cloth, never a");
    EXPECT_EQ(Trimmed(7), "OV Electronic Brushes              QQQ00001   870303 A brush for you.");
    EXPECT_EQ(Trimmed(8), "PC Programmer Old times            KPL20417   860101 An old brush.");
    // The first result starts out selected. Row 21 shows the selected message's line in full.
    EXPECT_EQ(Cell(1, 5).attr, ui::Colour(ui::kSelectedColour));
    EXPECT_EQ(Cell(1, 6).attr, ui::Colour(ui::kListColour));
    EXPECT_EQ(Trimmed(21), "Use a soft brush.");
    EXPECT_EQ(ui::state.HelpTopic, kSearchHelpTopic);
  });
  // Moving down shifts both the highlight and the full line at row 21 to the second result.
  Scan(scan::kDown);
  fake.Then([&] {
    EXPECT_EQ(Cell(1, 6).attr, ui::Colour(ui::kSelectedColour));
    EXPECT_EQ(Cell(1, 5).attr, ui::Colour(ui::kListColour));
    EXPECT_EQ(Trimmed(21), "Never with a cloth, never a brush.");
  });
  // While the reader is open, CurrentGuildHouse is 1. Esc puts it back to 0 and the list keeps its
  // selection on row 6.
  Key("\r");
  fake.Then([&] {
    EXPECT_NE(Row(3).find("message 2 of 2)"), std::string::npos) << Row(3);
    EXPECT_TRUE(fake.ScreenContains("Never with a cloth, never a brush."));
    EXPECT_EQ(settings::state.CurrentGuildHouse, 1);
  });
  Key("\x1b");
  fake.Then([&] {
    EXPECT_EQ(Trimmed(4), "GuildHouse    Topic                Author     Date   Line found");
    EXPECT_EQ(Cell(1, 6).attr, ui::Colour(ui::kSelectedColour));
    EXPECT_EQ(settings::state.CurrentGuildHouse, 0);
  });
  // The third result is the letter. The reader shows it as message 1 of 1.
  Scan(scan::kDown);
  Key("\r");
  fake.Then([&] { EXPECT_NE(Row(3).find("message 1 of 1)"), std::string::npos) << Row(3); });
  Key("\x1b");
  Scan(scan::kDown);
  Key("\r");  // found in the archive only: the file reader, at the message's header
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Topic 8  Message 1 of 1  860101 10:00")); });
  // The keys and checks above are queued on the fake and take effect only once SearchScreen runs.
  // The Esc presses back out of the file reader and the screen so the call returns.
  Key("\x1b\x1b\x1b");
  SearchScreen();
}

TEST_F(SearchScreenTest, AQueryNotUnderstoodOrNothingFoundIsSaid) {
  Key("\"brush\r");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("A quotation mark is not closed.")); });
  // A space clears the message and Esc ends this run. The screen is entered twice, once for each
  // query.
  Key(" \x1b");
  SearchScreen();
  Key("quokka\r");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("No message holds what you")); });
  Key(" \x1b");
  SearchScreen();
}

// The hooks let the reader export. CurrentGuildHouse = 1 makes ReadMessagesOffline open the PCPROG
// base.
TEST_F(SearchScreenTest, TheReaderExportsTheMessageInViewOrTheWholeBase) {
  InstallSearchHooks();
  settings::state.CurrentGuildHouse = 1;
  Key("xm1\r");  // the message in view, as an mbox, into the name offered
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("1 message exported, 0 already")); });
  Key(" ");
  fake.Then([&] { EXPECT_NE(Row(3).find("message 1 of 2)"), std::string::npos) << Row(3); });
  // The message exported by "xm1" is recognised and counted as already exported. Only the other
  // message is written.
  Key("xb1\r");  // the whole base: only the other message is new
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("1 message exported, 1 already")); });
  // The Maildir target does not have the earlier exports, so both messages are new there.
  Key(" xb2\r");  // into a Maildir folder
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("2 messages exported, 0")); });
  Key(" x\x1b\x1b");  // Esc leaves the export, then the reader
  mail::ReadMessagesOffline(false);
  const std::string mbox = FileText("QUILLON.MBX");
  // Each of the two board messages is in the mbox under its own Message-ID.
  EXPECT_NE(mbox.find("Message-ID: <b615.2.1.1@orvia.invalid>"), std::string::npos);
  EXPECT_NE(mbox.find("Message-ID: <b615.2.1.2@orvia.invalid>"), std::string::npos);
  EXPECT_EQ(std::filesystem::directory_iterator(drive.Path() / "MAILDIR" / "new")->path().empty(),
            false);
  // The hooks are cleared so that later tests run without them.
  mail::captureHooks = {};
  mail::readerHooks = {};
}

TEST_F(SearchScreenTest, ACaptureBringsTheIndexUpToDate) {
  InstallSearchHooks();
  SearchIndex index;
  std::vector<Hit> hits;
  SearchQuery query;
  std::string error;
  ASSERT_TRUE(ParseQuery("brush", query, error));
  ASSERT_TRUE(index.Update(AllSources()));
  index.Close();
  // ASTRO is written after the index is closed, so only the Captured hook can bring its message
  // into the index.
  WriteBase("ASTRO", Joined({BoardMessage(1, 1, 1, "A [B]", "Brushes", {"A brush."})}));
  mail::captureHooks.Captured("ASTRO.MSG");
  // Found without reading the files again.
  ASSERT_TRUE(index.Find(query, AllSources(), hits, 100));
  // The four setup messages plus the new ASTRO one make five.
  EXPECT_EQ(hits.size(), 5u);
  mail::captureHooks = {};
  mail::readerHooks = {};
}

}  // namespace
}  // namespace quillon::search

// The product index: fetched from the service into ORVIA.LST, updated with new products marked,
// shown sorted three ways, searched, and a product chosen to go on line to its page.
#include "account/product_index.h"

#include <vector>

#include "account/account_fixture.h"
#include "account/product_fetch.h"
#include "account/product_list.h"
#include "comm/serial_port.h"
#include "comm/waits.h"
#include "core/call_options.h"
#include "ui/colours.h"

namespace quillon::account {
namespace {

namespace scan = platform::scan;

// ORVIA.LST as the demo service lists its products.
const char* const kServiceList =
    "001  MAIN         Orvia, the Main Menu\r\n"
    "015  INDEX        Product Index: every service and its page\r\n"
    "088  TRANSFER     File Transfer Area\r\n"
    "098  SUGGEST      Suggestion Box\r\n"
    "310  ASTRONOMY    Amateur Astronomy\r\n"
    "400  GUILDHOUSES  GuildHouse Directory\r\n"
    "420  GARDEN       Kitchen Garden\r\n"
    "615  PCPROG       PC Programmers\r\n"
    "730  RAILWAYS     Model Railways\r\n"
    "900  MEMBER       Member Services: your account and password\r\n"
    "\r\n";

// Reads the product list window, whose lines occupy screen rows 3..21.
class ProductIndexTest : public AccountTest {
 protected:
  // The page numbers the list window shows, top row first, up to the first empty row.
  std::string ShownPages() {
    std::string pages;
    // Stops at the first row whose page column is blank, so a short list gives fewer than 19
    // pages.
    for (int row = 3; row <= 21 && Row(row).substr(0, 3) != "   "; ++row) {
      pages += (pages.empty() ? "" : " ") + Row(row).substr(0, 3);
    }
    return pages;
  }
  // The screen row of the list's cursor.
  int CursorRow() {
    for (int row = 3; row <= 21; ++row) {
      // Rows here count from 1, while AttrAt takes its column and row from 0. A result of 0 means
      // no row is highlighted.
      if (fake.AttrAt(0, row - 1) == ui::Colour(ui::kSelectedColour)) return row;
    }
    return 0;
  }
};

// The fetch logs on straight to page 15, sends 1, copies what follows into ORVIA.LST, then sends
// EXI and BYE and hangs up. It also marks the list as changed.
TEST_F(ProductIndexTest, FetchedFromPage15BehindTheRuleAndLoggedOff) {
  ASSERT_TRUE(FetchProductIndex());
  EXPECT_EQ(FileText(kProductIndexFile), kServiceList);
  EXPECT_EQ(line->Received.substr(3), "HRQ93861,MOSSFERN,15\r1\rEXI\rBYE\r");
  EXPECT_FALSE(comm::CarrierDetect());
  EXPECT_TRUE(state.ProductListChanged);
  EXPECT_EQ(settings::state.NavigationCode, 0);
}

// Enter at the missing-list prompt fetches the list and shows it by page, with the cursor on row
// 3. M sorts by mnemonic (ASTRONOMY, GARDEN, GUILDHOUSES...), D by description (Amateur, File,
// GuildHouse...), and P goes back to page order. The search ignores case: garden finds 420, the
// seventh line, on row 9. A failed search quotes its text, and N finds no starred page.
TEST_F(ProductIndexTest, AMissingListIsFetchedThenSortedThreeWaysAndSearched) {
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Product index is missing!")); });
  fake.TypeText("\r");  // obtain the current listing
  ThenLater([&] {
    EXPECT_EQ(Row(2).substr(0, 43), "Pg#  Mnemonic     Product description      ");
    EXPECT_EQ(Row(3).substr(0, 43), "001  MAIN         Orvia, the Main Menu     ");
    EXPECT_EQ(ShownPages(), "001 015 088 098 310 400 420 615 730 900");
    EXPECT_EQ(CursorRow(), 3);
    EXPECT_TRUE(fake.ScreenContains("Update list "));
  });
  fake.TypeText("M");
  fake.Then([&] { EXPECT_EQ(ShownPages(), "310 420 400 015 001 900 615 730 098 088"); });
  fake.TypeText("D");
  fake.Then([&] { EXPECT_EQ(ShownPages(), "310 088 400 420 900 730 001 615 015 098"); });
  fake.TypeText("P");
  fake.Then([&] { EXPECT_EQ(ShownPages(), "001 015 088 098 310 400 420 615 730 900"); });
  fake.TypeText("Sgarden\r");
  fake.Then([&] { EXPECT_EQ(CursorRow(), 9); });  // 420, the seventh line
  fake.TypeText("Sno such\r");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("No product found with \"no such.\"")); });
  fake.TypeText(" ");
  fake.TypeText("N");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("No new items found.")); });
  fake.TypeText(" \x1b");
  ProductIndex();
  // The list was not written back. The cursor index 7 (420, counting from 0) is kept in state.
  EXPECT_EQ(FileText(kProductIndexFile), kServiceList);
  EXPECT_EQ(state.ProductTop, 0);
  EXPECT_EQ(state.ProductCursor, 7);  // the place is kept for the next visit
}

// In mnemonic order two Downs put the cursor on the third line, row 5. Opening the index again
// keeps both the order and that place. End goes to the tenth line, row 12, and Home goes back to
// row 3.
TEST_F(ProductIndexTest, TheSortOrderAndPlaceAreKeptBetweenVisits) {
  WriteFile(kProductIndexFile, kServiceList);
  fake.TypeText("M");
  fake.PressScan(scan::kDown);
  fake.PressScan(scan::kDown);
  fake.TypeText("\x1b");
  ProductIndex();
  fake.Then([&] {
    EXPECT_EQ(ShownPages(), "310 420 400 015 001 900 615 730 098 088");
    EXPECT_EQ(CursorRow(), 5);
  });
  fake.PressScan(scan::kEnd);
  fake.Then([&] { EXPECT_EQ(CursorRow(), 12); });
  fake.PressScan(scan::kHome);
  fake.Then([&] { EXPECT_EQ(CursorRow(), 3); });
  fake.TypeText("\x1b");
  ProductIndex();
}

// Ctrl-S repeats the search from the line after the cursor. Rows 4, 7 and 10 hold 015, 310 and 615
// in page order, and the fourth search wraps back to row 4. The search text is kept as it was
// typed.
TEST_F(ProductIndexTest, CtrlSSearchesAgainAfterTheCurrentLineAndWraps) {
  WriteFile(kProductIndexFile, kServiceList);
  // "ro" in any case: 015 (Product), 310 (ASTRONOMY), 615 (PCPROG).
  fake.TypeText("Sro\r");
  fake.Then([&] { EXPECT_EQ(CursorRow(), 4); });
  fake.TypeText("\x13");
  fake.Then([&] { EXPECT_EQ(CursorRow(), 7); });
  fake.TypeText("\x13");
  fake.Then([&] { EXPECT_EQ(CursorRow(), 10); });
  fake.TypeText("\x13");
  fake.Then([&] { EXPECT_EQ(CursorRow(), 4); });
  fake.TypeText("\x1b");
  ProductIndex();
  EXPECT_EQ(state.ProductSearch, "ro");
}

// Four Downs reach 310. Enter logs on to that page and leaves the carrier up for terminal mode,
// where the service's prompt reads P 310?.
TEST_F(ProductIndexTest, EnterGoesOnLineToTheProductsPageInTerminalMode) {
  WriteFile(kProductIndexFile, kServiceList);
  for (int i = 0; i < 4; ++i) fake.PressScan(scan::kDown);
  fake.TypeText("\r");
  ProductIndex();
  EXPECT_EQ(settings::state.NavigationCode, settings::kToTerminalMode);
  EXPECT_TRUE(comm::CarrierDetect());
  EXPECT_EQ(line->Received.substr(3), "HRQ93861,MOSSFERN,310\r");
  ASSERT_TRUE(comm::WaitForPrompt());
  EXPECT_EQ(comm::session.CurrentLine, "P 310?");
}

// On a call that is already up, the page goes as an M command with its leading zeros, M015, and
// the service answers at page 15.
TEST_F(ProductIndexTest, APageWithLeadingZerosIsReachedOnAnEstablishedCall) {
  WriteFile(kProductIndexFile, kServiceList);
  ASSERT_TRUE(comm::LogOn());
  fake.PressScan(scan::kDown);  // 015
  fake.TypeText("\r");
  ProductIndex();
  ASSERT_TRUE(comm::WaitForPrompt());
  EXPECT_EQ(SentAfter("M0"), "M015\r");
  EXPECT_EQ(comm::session.CurrentLine, "P 15?");
}

// An empty ORVIA.LST gives the missing-list prompt, and Esc there dials nothing.
TEST_F(ProductIndexTest, AnEmptyListCountsAsMissing) {
  WriteFile(kProductIndexFile, "");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Product index is missing!")); });
  fake.TypeText("\x1b");
  ProductIndex();
  EXPECT_TRUE(line->DialTimes.empty());
}

// Each line is shown whole and padded with blanks, even one with no page number or one missing its
// line end. The list holds four lines, so row 7 is blank. N finds the starred 615 on row 6. Up
// moves to the line whose page column is not a number, and Enter there only gives a message.
TEST_F(ProductIndexTest, ADamagedListShowsItsWholeLinesAndSendsNoPageThatIsNotANumber) {
  WriteFile(kProductIndexFile,
            "001  MAIN         Orvia, the Main Menu\r\n"
            "x\r\n"
            "\x13\x03Q  BROKEN\r\n"
            "615* PCPROG       PC Programmers");  // the last line without its end
  fake.Then([&] {
    EXPECT_EQ(Row(4).substr(0, 43), std::string("x") + std::string(42, ' '));
    EXPECT_EQ(Row(6).substr(0, 16), "615* PCPROG     ");
    EXPECT_EQ(Row(7).substr(0, 3), "   ");
  });
  fake.TypeText("N");
  fake.Then([&] { EXPECT_EQ(CursorRow(), 6); });
  fake.PressScan(scan::kUp);
  fake.TypeText("\r");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("No page number on this line.")); });
  fake.TypeText(" ");
  ProductIndex();
  EXPECT_TRUE(line->DialTimes.empty());
  EXPECT_EQ(settings::state.NavigationCode, 0);
}

// ReadProductTable keeps one entry per line, and ProductLineAt turns an entry back into its text.
// Of 70 lines, pages 100..169, only the first 60 are kept, the last being 159. In the second file
// the blank line ends the table after 002, so 003 is left out.
TEST_F(ProductIndexTest, TheTableTakesAtMost60LinesBeforeTheFirstEmptyOne) {
  std::string many;
  for (int page = 100; page < 170; ++page) many += std::to_string(page) + "  P\r\n";
  for (const auto& [text, count] :
       {std::pair<std::string, size_t>{many, 60}, {"001  A\r\n002  B\r\n\r\n003  C\r\n", 2}}) {
    WriteFile(kProductIndexFile, text);
    ui::TextFile file;
    ASSERT_EQ(file.OpenRead(kProductIndexFile), platform::dos::kOk);
    std::vector<int32_t> table;
    ASSERT_TRUE(ReadProductTable(file, table));
    EXPECT_EQ(table.size(), count);
    EXPECT_EQ(ProductLineAt(file, table.back()).substr(0, 3), count == 60 ? "159" : "002");
  }
}

// The old list's pages 001, 088, 400 and 420 keep their blank column. Every other fetched page
// gets a star, including 615, 730 and 900 though they come after 420. _TEMP_.$$$ does not remain
// afterwards.
TEST_F(ProductIndexTest, UpdateMarksTheNewPagesAndKeepsTheOthersColumn) {
  WriteFile(kProductIndexFile,
            "001  MAIN         Orvia, the Main Menu\r\n"
            "088  TRANSFER     File Transfer Area\r\n"
            "400  GUILDHOUSES  GuildHouse Directory\r\n"
            "420  GARDEN       Kitchen Garden\r\n");
  ASSERT_TRUE(UpdateProductList());
  EXPECT_EQ(FileText(kProductIndexFile),
            "001  MAIN         Orvia, the Main Menu\r\n"
            "015* INDEX        Product Index: every service and its page\r\n"
            "088  TRANSFER     File Transfer Area\r\n"
            "098* SUGGEST      Suggestion Box\r\n"
            "310* ASTRONOMY    Amateur Astronomy\r\n"
            "400  GUILDHOUSES  GuildHouse Directory\r\n"
            "420  GARDEN       Kitchen Garden\r\n"
            "615* PCPROG       PC Programmers\r\n"  // beyond the old list's last page
            "730* RAILWAYS     Model Railways\r\n"
            "900* MEMBER       Member Services: your account and password\r\n"
            "\r\n");
  EXPECT_FALSE(platform::dos::FileExists("_TEMP_.$$$"));
}

// When the update fails, ORVIA.LST is put back exactly as it was and _TEMP_.$$$ does not remain.
TEST_F(ProductIndexTest, AFailedUpdatePutsThePreviousListBack) {
  const std::string previous = "001  MAIN         Orvia, the Main Menu\r\n";
  WriteFile(kProductIndexFile, previous);
  orviad::CallOptions options;
  options.rejectOnce = "1";  // the list is refused: no rule comes, the wait times out
  Answer(options);
  EXPECT_FALSE(UpdateProductList());
  EXPECT_EQ(FileText(kProductIndexFile), previous);
  EXPECT_FALSE(platform::dos::FileExists("_TEMP_.$$$"));
}

// U fetches and merges while the index is on screen, then redraws all ten pages. The old list had
// only 420, so 001 is starred too. N searches from after the cursor on 001 and stops on 015 at row
// 4.
TEST_F(ProductIndexTest, UpdateFromTheScreenFetchesMarksAndShowsTheNewList) {
  WriteFile(kProductIndexFile, "420  GARDEN       Kitchen Garden\r\n");
  fake.TypeText("U");
  ThenLater([&] { EXPECT_EQ(ShownPages(), "001 015 088 098 310 400 420 615 730 900"); });
  fake.TypeText("N");
  fake.Then([&] { EXPECT_EQ(CursorRow(), 4); });  // 015, the first new one after the cursor
  fake.TypeText("\x1b");
  ProductIndex();
  EXPECT_EQ(FileText(kProductIndexFile).substr(0, 10), "001* MAIN ");
}

}  // namespace
}  // namespace quillon::account

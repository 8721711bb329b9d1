// The billing history: the billing file's records summed per month of each year, the damaged
// lines left out and counted, and the month picker that shows the summary in the file reader.
#include "account/billing_history.h"

#include "account/billing_summary.h"
#include "comm/session_fixture.h"
#include "platform/key_decoder.h"
#include "settings/config_record.h"
#include "util/file_reader.h"

namespace quillon::account {
namespace {

// The column header line of the billing file. It is not a call line, so it is neither summed nor
// counted as damaged. A one-month summary copies it once above its listing.
const char* const kHeader = "      Date      Time  Duration      Cost";

// Calls from December 1999 to December 2000; January comes again after February.
const std::string kBilling = std::string(kHeader) +
                             "\r\n"
                             "    991230     10:01  00:10:04      1.20  \r\n"
                             "    991231     22:15  01:00:00      5.00 P\r\n"
                             "    000102     09:00  00:05:00      0.50  \r\n"
                             "    000115     09:30  00:05:30      0.76  \r\n"
                             "    000201     12:00  00:02:00      0.20  \r\n"
                             "    000120     08:00  00:01:00      0.10  \r\n"
                             "    001213     18:45  00:00:40      0.33  \r\n";

// Runs the billing summary on the session fixture's fake platform, with the file reader
// initialised before each test.
class BillingHistoryTest : public comm::SessionTest {
 protected:
  void SetUp() override {
    comm::SessionTest::SetUp();
    util::InitialiseFileReader();
  }
  // Writes the given text as BILLING.TXT and summarises it into SUMMARY.TXT for one month (1 for
  // January) or kAllMonths, using the given decimal separator. It returns the summary's text, and
  // the counts are left in summary.
  std::string Summary(const std::string& billing, int month, char separator = '.') {
    EXPECT_EQ(platform::dos::WriteWholeFile("BILLING.TXT", billing), platform::dos::kOk);
    platform::CountryInfo country;
    country.DecimalSeparator = separator;
    EXPECT_TRUE(SummariseBillingFile("BILLING.TXT", "SUMMARY.TXT", month, country, summary));
    return FileText("SUMMARY.TXT");
  }
  // Filled by each Summary call; tests read SummaryWritten and Skipped from it afterwards.
  BillingSummary summary;
};

// Calls are grouped by runs of one month in file order, not merged per month: the February call
// splits January 2000 into two groups. December 1999 gives 1.20 + 5.00 = $6.20, and 00:10:04 +
// 01:00:00 = 01:10:04, which is 4204 seconds. Halving that gives 2102 seconds = 00:35:02, and
// $6.20 / 2 = $3.10. The trailing P on the 991231 line does not make it damaged.
TEST_F(BillingHistoryTest, AllMonthsGiveTheTotalsOfEachMonthOfEachYearInFileOrder) {
  EXPECT_EQ(Summary(kBilling, kAllMonths),
            "\r\n"
            "       Total for December 1999     $6.20\r\n"
            "          Number of calls made         2\r\n"
            "            Total time on-line  01:10:04\r\n"
            "      Duration of average call  00:35:02\r\n"
            "          Cost of average call     $3.10\r\n"
            "\r\n"
            "        Total for January 2000     $1.26\r\n"
            "          Number of calls made         2\r\n"
            "            Total time on-line  00:10:30\r\n"
            "      Duration of average call  00:05:15\r\n"
            "          Cost of average call     $0.63\r\n"
            "\r\n"
            "       Total for February 2000     $0.20\r\n"
            "          Number of calls made         1\r\n"
            "            Total time on-line  00:02:00\r\n"
            "      Duration of average call  00:02:00\r\n"
            "          Cost of average call     $0.20\r\n"
            "\r\n"
            "        Total for January 2000     $0.10\r\n"
            "          Number of calls made         1\r\n"
            "            Total time on-line  00:01:00\r\n"
            "      Duration of average call  00:01:00\r\n"
            "          Cost of average call     $0.10\r\n"
            "\r\n"
            "       Total for December 2000     $0.33\r\n"
            "          Number of calls made         1\r\n"
            "            Total time on-line  00:00:40\r\n"
            "      Duration of average call  00:00:40\r\n"
            "          Cost of average call     $0.33\r\n");
  // A summary was written, and no line of kBilling, the header included, was counted as damaged.
  EXPECT_TRUE(summary.SummaryWritten);
  EXPECT_EQ(summary.Skipped, 0);
}

// With month 1 only January lines are listed, and each run of them is followed by its own totals.
// The first run gives 0.50 + 0.76 = $1.26 and 05:00 + 05:30 = 10:30, averaging 05:15 and $0.63.
// The lone 000120 call after February forms a second group. The heading and the column header come
// only once.
TEST_F(BillingHistoryTest, OneMonthListsItsCallsBeforeEachOfItsTotals) {
  EXPECT_EQ(Summary(kBilling, 1),
            "Summary of charges follows listing\r\n"
            "\r\n" +
                std::string(kHeader) +
                "\r\n"
                "    000102     09:00  00:05:00      0.50  \r\n"
                "    000115     09:30  00:05:30      0.76  \r\n"
                "\r\n"
                "        Total for January 2000     $1.26\r\n"
                "          Number of calls made         2\r\n"
                "            Total time on-line  00:10:30\r\n"
                "      Duration of average call  00:05:15\r\n"
                "          Cost of average call     $0.63\r\n"
                "    000120     08:00  00:01:00      0.10  \r\n"
                "\r\n"
                "        Total for January 2000     $0.10\r\n"
                "          Number of calls made         1\r\n"
                "            Total time on-line  00:01:00\r\n"
                "      Duration of average call  00:01:00\r\n"
                "          Cost of average call     $0.10\r\n");
}

// Ten lines are skipped: bad month or day, a short line, a missing or malformed cost, a negative
// cost, a malformed duration or time, and raw bytes. The blank line and the header are not
// counted. Only 000102 and 000108 remain: 0.50 + 0.25 = $0.75, 06:00 over two calls averages
// 03:00, and 0.375 shows as $0.38.
TEST_F(BillingHistoryTest, DamagedLinesAreSkippedAndCountedNotSummed) {
  const std::string billing = std::string(kHeader) +
                              "\r\n"
                              "    000102     09:00  00:05:00      0.50  \r\n"
                              "    001302     09:00  00:05:00      9.00  \r\n"  // month 13
                              "    000002     09:00  00:05:00      9.00  \r\n"  // month 00
                              "    000132     09:00  00:05:00      9.00  \r\n"  // day 32
                              "    0001\r\n"                                    // short
                              "    000103     09:00  00:05:00\r\n"              // no cost
                              "    000104     09:00  00:0x:00      9.00  \r\n"  // duration
                              "    000105     09:00  00:05:00      9.O0  \r\n"  // cost
                              "    000106     09:00  00:05:00     -9.00  \r\n"
                              "    000107     9:00   00:05:00      9.00  \r\n"  // time
                              "\x01\x02\xFF\r\n"
                              "\r\n"
                              "    000108     10:00  00:01:00      0.25  \r\n";
  EXPECT_EQ(Summary(billing, kAllMonths),
            "\r\n"
            "        Total for January 2000     $0.75\r\n"
            "          Number of calls made         2\r\n"
            "            Total time on-line  00:06:00\r\n"
            "      Duration of average call  00:03:00\r\n"
            "          Cost of average call     $0.38\r\n"
            "\r\n"
            "         Damaged lines skipped        10\r\n");
  // The count written at the end of the text is also kept in summary.Skipped.
  EXPECT_EQ(summary.Skipped, 10);
}

// With a comma as the decimal separator, a cost written with either a comma or a point is read,
// and the total is printed with the comma: 1,50 + 2.25 = 3,75. This file has no header line at
// all.
TEST_F(BillingHistoryTest, CostsWrittenWithACommaAreSummedWhereTheCommaIsTheSeparator) {
  const std::string billing =
      "    000102     09:00  00:05:00      1,50  \r\n"
      "    000103     09:00  00:05:00      2.25  \r\n";
  std::string text = Summary(billing, 1, ',');
  EXPECT_NE(text.find("        Total for January 2000     $3,75\r\n"), std::string::npos) << text;
  EXPECT_EQ(summary.Skipped, 0);
}

// The keys and checks are queued before BillingHistory runs and are met in order as it reads keys.
// x asks for all months and shows the result in the reader as _BILLING.HST, and Esc leaves the
// reader. F is June, counting from A for January; June has no calls, so a message shows. Space
// dismisses that message and Esc leaves the picker. The summary file does not remain afterwards.
TEST_F(BillingHistoryTest, TheMonthPickerShowsASummaryInTheReaderAndErasesIt) {
  ASSERT_EQ(platform::dos::WriteWholeFile("BILLING.TXT", kBilling), platform::dos::kOk);
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains(" Which month? "));
    // January and July share a row, so the picker sets the months out in two columns.
    EXPECT_EQ(Row(10).substr(5, 18), "A January   G July");
    EXPECT_TRUE(fake.ScreenContains("X All months"));
  });
  fake.TypeText("x");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("File _BILLING.HST"));
    EXPECT_TRUE(fake.ScreenContains("Total for December 1999     $6.20"));
  });
  fake.TypeText("\x1b");
  fake.TypeText("F");  // June: no calls
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("No billing history found for June.")); });
  fake.TypeText(" \x1b");
  BillingHistory();
  EXPECT_FALSE(platform::dos::FileExists("_BILLING.HST"));
}

// The not-found message spans two screen lines, so each part is checked on its own; space then
// dismisses it.
TEST_F(BillingHistoryTest, AMissingBillingFileIsNamed) {
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("Billing file BILLING.TXT not "));
    EXPECT_TRUE(fake.ScreenContains("found.  Press any key..."));
  });
  fake.TypeText(" ");
  BillingHistory();
}

}  // namespace
}  // namespace quillon::account

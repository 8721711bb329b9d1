/*
 * Checks DownloadEstimate, which reads an entry's upload-date, size and access-count lines and,
 * with the measured bytes, seconds and hourly rate of earlier downloads, returns a line of cost
 * and time, or an empty string when any input leaves no estimate. Every case runs against one
 * fixed day number and a default CountryInfo; the second test shows the money format following a
 * country's settings.
 */
#include "mail/download_estimate.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/dates.h"

namespace quillon::mail {
namespace {

TEST(DownloadEstimateTest, CostAndTimeAtTheSpeedOfEarlierDownloads) {
  struct Case {
    const char* name;
    std::string date, size, count;
    DownloadStatistics stats;
    std::string shown;
  };
  const DownloadStatistics measured{12000, 10, 5.0};  // 1200 bytes a second, 5.00 an hour
  const std::string date = "Upload date is 910301", size = "Size of the file: 120000",
                    count = "Number of accesses: 17";
  // Worked numbers: 12000 bytes in 10 seconds is 1200 a second, so 120000 bytes take 100 s
  // (00:01:40) and cost 100/3600 of 5.00, 0.139, shown 0.14; 6000000 bytes take 5000 s (01:23:20)
  // and cost 6.94.
  const std::vector<Case> cases = {
      {"estimate", date, size, count, measured, "Download cost: $0.14   Download time: 00:01:40"},
      {"hours", date, "Size of the file: 6000000", count, measured,
       "Download cost: $6.94   Download time: 01:23:20"},
      {"date of today", "Upload date is 910614", size, count, measured, ""},
      {"no date", "Upload date is soon", size, count, measured, ""},
      {"never fetched", date, size, "Number of accesses: 0", measured, ""},
      {"size not a number", date, "Size of the file: big", count, measured, ""},
      {"size missing", date, "Size of the file:", count, measured, ""},
      {"no seconds measured", date, size, count, {12000, 0, 5.0}, ""},
      // Statistics reset and an empty first download: seconds but no bytes to divide by.
      {"no bytes measured", date, size, count, {0, 10, 5.0}, ""},
  };
  // The "date of today" case's upload date, 910614, is this day, so it gets no estimate, while
  // 910301 lies before it.
  const int32_t today = ui::DayNumber(1991, 6, 14);
  for (const Case& c : cases) {
    EXPECT_EQ(DownloadEstimate(c.date, c.size, c.count, today, c.stats, platform::CountryInfo{}),
              c.shown)
        << c.name;
  }
}

TEST(DownloadEstimateTest, MoneyInTheCountrysFormat) {
  // The figures match the first case, so only the format changes: the expected line shows just "D"
  // of "DM" and a comma in place of the decimal point.
  const platform::CountryInfo country{"DM", ',', platform::kDateMonthDayYear};
  EXPECT_EQ(DownloadEstimate("Upload date is 910301", "Size of the file: 120000",
                             "Number of accesses: 17", ui::DayNumber(1991, 6, 14), {12000, 10, 5.0},
                             country),
            "Download cost: D0,14   Download time: 00:01:40");
}

}  // namespace
}  // namespace quillon::mail

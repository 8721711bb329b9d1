/*
 * Checks the text helpers behind the call meter: the twelve-hour clock, the cost figure in each
 * country's currency style, and the fixed-column lines of the billing log. Each test feeds fixed
 * values and compares the exact strings produced.
 */
#include "comm/meter_text.h"

#include <gtest/gtest.h>

namespace quillon::comm {
namespace {

TEST(MeterText, ClockUsesTwelveHours) {
  EXPECT_EQ(ClockText(0, 0, 0), "12:00:00a");
  EXPECT_EQ(ClockText(12, 0, 0), "12:00:00p");
  EXPECT_EQ(ClockText(9, 5, 7), "09:05:07a");
  EXPECT_EQ(ClockText(23, 59, 59), "11:59:59p");
  EXPECT_EQ(ClockText(13, 1, 2), "01:01:02p");
}

TEST(MeterText, CostInCentsOnlyBelowADollarInMonthDayYearCountries) {
  platform::CountryInfo us;
  platform::CountryInfo europe{"\xEE", ',', platform::kDateDayMonthYear};  // epsilon as a stand-in
  EXPECT_EQ(CostText(0.50, us), "50.0\x9B");
  EXPECT_EQ(CostText(0.50, europe),
            "\xEE"
            "0,50");
  EXPECT_EQ(CostText(0.995, us)[0], '$');
  EXPECT_EQ(CostText(0.996, us), "$1.00");
  EXPECT_EQ(CostText(0.994, us), "99.4\x9B");
  EXPECT_EQ(CostText(12.345, europe),
            "\xEE"
            "12,35");
  // Cut to 8 characters.
  EXPECT_EQ(CostText(123456.78, us), "$123456.");
}

TEST(MeterText, BillingLinesHaveFixedColumns) {
  EXPECT_EQ(BillingHeader(), "      Date      Time  Duration      Cost");
  platform::DosDateTime when;
  when.year = 1991;
  when.month = 6;
  when.day = 4;
  when.hour = 9;
  when.minute = 7;
  // The 3600 + 120 + 7 = 3727 seconds show as 01:02:07, and the date is written as two-digit year,
  // month and day, so 1991-06-04 becomes 910604 and 2005 becomes 05.
  EXPECT_EQ(BillingRecord(when, 3600 + 120 + 7, 36.2, '.', true),
            "    910604     09:07  01:02:07     36.20 P");
  when.year = 2005;
  EXPECT_EQ(BillingRecord(when, 4, 0.01, ',', false), "    050604     09:07  00:00:04      0,01  ");
}

}  // namespace
}  // namespace quillon::comm

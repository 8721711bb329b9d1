/*
 * Checks the date helpers. DayNumber counts days, and DayToDateText turns a count back into
 * six-digit YYMMDD text. ParseDate and DateTextToDay read such text, and Today takes its date from
 * whichever platform is current.
 */
#include "ui/dates.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace quillon::ui {
namespace {

// Day numbers run without gaps across month, year and leap-day boundaries. 2000 has a 29 February
// and 2100 does not, so their first days of March follow different last days.
TEST(DatesTest, DayNumbersAreConsecutive) {
  EXPECT_EQ(DayNumber(1980, 1, 1), 723214);
  EXPECT_EQ(DayNumber(1979, 12, 31), 723213);
  EXPECT_EQ(DayNumber(1980, 8, 1), DayNumber(1980, 7, 31) + 1);
  EXPECT_EQ(DayNumber(1980, 3, 1), DayNumber(1980, 2, 29) + 1);
  EXPECT_EQ(DayNumber(2000, 3, 1), DayNumber(2000, 2, 29) + 1);
  EXPECT_EQ(DayNumber(2100, 3, 1), DayNumber(2100, 2, 28) + 1);
}

// Walks every day from 1980 through 2099 in order, so any gap or repeat in DayNumber breaks the
// running counter.
TEST(DatesTest, DayToDateTextInvertsDayNumberForEveryDay) {
  int32_t day = DayNumber(1980, 1, 1);
  for (int year = 1980; year <= 2099; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int d = 1; d <= DaysInMonth(year, month); ++d, ++day) {
        ASSERT_EQ(DayNumber(year, month, d), day);
        std::string text = DayToDateText(day);
        // Adding 100 and dropping the first digit pads to two digits: month 3 gives "103", then
        // "03", and year 2005 gives 105, then "05".
        std::string expected = std::to_string(year % 100 + 100).substr(1) +
                               std::to_string(month + 100).substr(1) +
                               std::to_string(d + 100).substr(1);
        ASSERT_EQ(text, expected);
      }
    }
  }
  // Day numbers at or below zero come back as the first day of 1980 rather than as an earlier
  // date.
  EXPECT_EQ(DayToDateText(0), "800101");
  EXPECT_EQ(DayToDateText(-5), "800101");
}

// 880229 passes because 1988 is a leap year, and 870229 fails because 1987 is not. Wrong lengths,
// a non-digit, month 0 or 13, day 0, 31 April and empty text all fail.
TEST(DatesTest, ParseDate) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"880229", true},  {"870229", false}, {"001231", true}, {"881301", false},
      {"880001", false}, {"880100", false}, {"88011", false}, {"8801011", false},
      {"88-101", false}, {"880431", false}, {"", false},
  };
  for (const auto& c : cases) {
    int y = 0, m = 0, d = 0;
    EXPECT_EQ(ParseDate(c.text, y, m, d), c.valid) << c.text;
  }
  int y, m, d;
  ASSERT_TRUE(ParseDate("880229", y, m, d));
  EXPECT_EQ(y, 1988);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(d, 29);
  // DateTextToDay leaves its output as it was when the text is invalid, so the 5 survives.
  // Otherwise it stores the day number, here one past that of 1 January 1980.
  int32_t day = 5;
  DateTextToDay("870229", day);
  EXPECT_EQ(day, 5);
  DateTextToDay("800102", day);
  EXPECT_EQ(day, 723215);
}

// The fake platform's clock starts on the given date, so Today reads 15 March 1991.
TEST(DatesTest, TodayIsTheDosDate) {
  platform::DosDateTime start;
  start.year = 1991;
  start.month = 3;
  start.day = 15;
  platform::FakePlatform fake(start);
  platform::SetCurrent(&fake);
  EXPECT_EQ(DayToDateText(Today()), "910315");
  platform::SetCurrent(nullptr);
}

}  // namespace
}  // namespace quillon::ui

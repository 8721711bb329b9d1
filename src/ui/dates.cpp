/*
 * Converts between calendar dates and day numbers using a March-based month count. It checks and
 * parses YYMMDD text, and turns day numbers back into YYMMDD by searching for the year and then
 * the month.
 */
#include "ui/dates.h"

#include "platform/platform.h"
#include "ui/text_utils.h"

namespace quillon::ui {

int32_t DayNumber(int year, int month, int day) {
  int64_t y = year;
  int64_t m = month;
  // January and February count as months 13 and 14 of the year before. For 1 January 1980, y =
  // 1979 and m = 13, giving 722335 + 494 - 19 + 4 + 428 + 1 - 29 = 723214.
  if (m < 3) {
    y -= 1;
    m += 12;
  }
  // Months run from March (3) to February (14) so that the leap day comes last; 30.6 days a
  // month, truncated, gives the lengths 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31 from March
  // on. The constant puts 1 January 1980 on day 723214.
  return static_cast<int32_t>(365 * y + y / 4 - y / 100 + y / 400 + 306 * (m + 1) / 10 + day - 29);
}

int32_t Today() {
  platform::DosDateTime now = platform::Current().LocalTime();
  return DayNumber(now.year, now.month, now.day);
}

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return IsLeapYear(year) ? 29 : 28;
    default:
      return 31;
  }
}

bool ParseDate(std::string_view text, int& year, int& month, int& day) {
  if (text.size() != 6) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  auto pair = [&](size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
  int yy = pair(0), mm = pair(2), dd = pair(4);
  // The day is checked against the length of its month in the year 1900 + yy.
  if (mm < 1 || mm > 12 || dd < 1 || dd > DaysInMonth(1900 + yy, mm)) return false;
  year = 1900 + yy;
  month = mm;
  day = dd;
  return true;
}

void DateTextToDay(std::string_view text, int32_t& dayNumber) {
  int year, month, day;
  if (ParseDate(text, year, month, day)) dayNumber = DayNumber(year, month, day);
}

bool ServiceDateToDay(std::string_view text, int32_t& dayNumber) {
  int year, month, day;
  if (!ParseDate(text, year, month, day)) return false;
  // Years before 1980 move on a century, so the text 050315 becomes 15 March 2005.
  dayNumber = DayNumber(year < 1980 ? year + 100 : year, month, day);
  return true;
}

std::string DayToDateText(int32_t dayNumber) {
  if (dayNumber < kFirstDay) dayNumber = kFirstDay;
  // Estimates the year from the mean Gregorian year length, and the two loops correct it. For
  // 723214 the estimate is 1979, and the second loop moves it to 1980.
  int year = static_cast<int>((dayNumber - 400) / 365.2425) + 1;
  while (DayNumber(year, 1, 1) > dayNumber) --year;
  while (DayNumber(year + 1, 1, 1) <= dayNumber) ++year;
  int month = 1;
  while (month < 12 && DayNumber(year, month + 1, 1) <= dayNumber) ++month;
  int day = dayNumber - DayNumber(year, month, 1) + 1;
  // Only the last two digits of the year are written, so 2005 comes out as 05.
  return TwoDigits(year % 100) + TwoDigits(month) + TwoDigits(day);
}

}  // namespace quillon::ui

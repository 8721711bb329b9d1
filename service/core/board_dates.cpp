/*
 * Converts YYMMDD dates to and from day numbers counted from 1 January 1980, with the
 * days-from-civil arithmetic on 400-year eras. DayNumber turns away impossible dates, and
 * DateOfDay reverses it.
 */
#include "core/board_dates.h"

#include <cstdio>

#include "core/text.h"

namespace quillon::orviad {
namespace {

// Days from 1 January 1970 of a date in the proleptic Gregorian calendar.
long DaysFromCivil(long year, long month, long day) {
  // Counting years from March puts the leap day at the end; e.g. January 1980 becomes month 11 of
  // 1979.
  year -= month <= 2 ? 1 : 0;
  long era = (year >= 0 ? year : year - 399) / 400;
  long yearOfEra = year - era * 400;
  long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

const long kEpoch = DaysFromCivil(1980, 1, 1);

}  // namespace

long DayNumber(const std::string& yymmdd) {
  if (yymmdd.size() != 6 || !IsNumber(yymmdd)) return -1;
  long yy = std::stol(yymmdd.substr(0, 2));
  long month = std::stol(yymmdd.substr(2, 2));
  long day = std::stol(yymmdd.substr(4, 2));
  // e.g. "79" is 2079, "80" is 1980.
  long year = yy >= 80 ? 1900 + yy : 2000 + yy;
  if (month < 1 || month > 12 || day < 1) return -1;
  long next = month == 12 ? DaysFromCivil(year + 1, 1, 1) : DaysFromCivil(year, month + 1, 1);
  // Turns away a day beyond the month's end: "800230" is not before 1 March 1980.
  if (DaysFromCivil(year, month, day) >= next) return -1;
  return DaysFromCivil(year, month, day) - kEpoch;
}

std::string DateOfDay(long day) {
  long z = day + kEpoch + 719468;
  long era = (z >= 0 ? z : z - 146096) / 146097;
  long dayOfEra = z - era * 146097;
  long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long mp = (5 * dayOfYear + 2) / 153;
  long dayOfMonth = dayOfYear - (153 * mp + 2) / 5 + 1;
  long month = mp < 10 ? mp + 3 : mp - 9;
  long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  char text[64];
  // Only the last two digits of the year are kept.
  std::snprintf(text, sizeof text, "%02ld%02ld%02ld", year % 100, month, dayOfMonth);
  return text;
}

}  // namespace quillon::orviad

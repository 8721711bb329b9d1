// Day numbers and YYMMDD dates. Consecutive days have consecutive numbers; 1 January 1980 is
// day 723214. A two-digit year YY is read as 1900 + YY.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillon::ui {

inline constexpr int32_t kFirstDay = 723214;  // 1 January 1980

int32_t DayNumber(int year, int month, int day);
// The day number of the DOS date.
int32_t Today();
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// True when text is exactly six digits YYMMDD of a valid date.
bool ParseDate(std::string_view text, int& year, int& month, int& day);
// dayNumber is changed only when the text is a valid date.
void DateTextToDay(std::string_view text, int32_t& dayNumber);
// A date the service prints as YYMMDD, its two-digit years 80..99 read as 1980..1999 and
// 00..79 as 2000..2079: the service dates files after 1999 too. False when not a date.
bool ServiceDateToDay(std::string_view text, int32_t& dayNumber);
// The YYMMDD text of a day number; days before 1 January 1980 count as that day.
std::string DayToDateText(int32_t dayNumber);

}  // namespace quillon::ui

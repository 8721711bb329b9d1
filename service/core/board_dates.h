// Dates of the Bulletin Boards: messages carry YYMMDD dates, compared and counted as day
// numbers. Two-digit years 80 to 99 are 1980 to 1999, the others 2000 to 2079.
#pragma once

#include <string>

namespace quillon::orviad {

// Days since 1 January 1980 for a YYMMDD date; -1 when it is not a valid date.
long DayNumber(const std::string& yymmdd);
// The YYMMDD date of a day number (0 or more).
std::string DateOfDay(long day);

}  // namespace quillon::orviad

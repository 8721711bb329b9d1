// The texts of the call meter: the clock and the cost on the banner line, and the lines of the
// billing file.
#pragma once

#include <string>

#include "platform/country.h"
#include "platform/platform.h"

namespace quillon::comm {

// "09:05:07a": the time on a 12-hour clock with "a" or "p"; hour 0 shows as 12.
std::string ClockText(int hours, int minutes, int seconds);

// The amount with the given decimals and the country's separator in place of the point.
std::string Amount(double value, int decimals, char separator);

// A duration as hours, minutes and seconds, two digits each (more for 100 hours and over),
// joined by ":".
std::string DurationText(long seconds);

// The call cost as row 1 shows it, at most 8 characters: below 0.995 in a month-day-year
// country as cents with one decimal and the cent sign, otherwise the currency symbol and the
// amount with two decimals.
std::string CostText(double cost, const platform::CountryInfo& country);

// An amount with two decimals and the decimal separator in place of the point.
std::string MoneyText(double value, char decimalSeparator);

// The billing file's header line: "Date", "Time", "Duration" and "Cost", each right-aligned in
// 10 columns.
std::string BillingHeader();

// One record of the billing file: date YYMMDD, time HH:MM, duration HH:MM:SS, the cost with
// two decimals, " P" for a prime-time call.
std::string BillingRecord(const platform::DosDateTime& now, long durationSeconds, double cost,
                          char decimalSeparator, bool primeTime);

}  // namespace quillon::comm

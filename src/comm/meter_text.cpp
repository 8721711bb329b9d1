/*
 * Formats the call meter's texts from two helpers: TwoDigits pads the clock and date fields,
 * RightAligned lays out the billing columns, and Amount puts in the separator.
 */
#include "comm/meter_text.h"

#include <cstdio>

namespace quillon::comm {
namespace {

constexpr char kCentSign = '\x9B';
constexpr size_t kCostWidth = 8;
constexpr int kBillingColumn = 10;

std::string TwoDigits(long n) {
  char text[24];
  // At least two digits: 100 hours gives "100".
  std::snprintf(text, sizeof text, "%02ld", n);
  return text;
}

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string Amount(double value, int decimals, char separator) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  for (char& c : out) {
    // Every point is replaced; with zero decimals there is none.
    if (c == '.') c = separator;
  }
  return out;
}

std::string DurationText(long seconds) {
  // 3725 seconds gives "01:02:05".
  return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
         TwoDigits(seconds % 60);
}

std::string ClockText(int hours, int minutes, int seconds) {
  char suffix = 'a';
  if (hours >= 12) {
    suffix = 'p';
    hours -= 12;
  }
  // Hour 0 gives 12a, 12 gives 12p, 13 gives 01p.
  if (hours == 0) hours = 12;
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds) + suffix;
}

std::string CostText(double cost, const platform::CountryInfo& country) {
  std::string text;
  if (cost < 0.995 && country.DateFormat == platform::kDateMonthDayYear) {
    // 0.42 gives "42.0" and the cent sign, with a point whatever the country's separator.
    text = Amount(cost * 100, 1, '.') + kCentSign;
  } else {
    text = country.CurrencySymbol + MoneyText(cost, country.DecimalSeparator);
  }
  // Longer text loses its last characters.
  return text.substr(0, kCostWidth);
}

std::string MoneyText(double value, char decimalSeparator) {
  return Amount(value, 2, decimalSeparator);
}

std::string BillingHeader() {
  return RightAligned("Date", kBillingColumn) + RightAligned("Time", kBillingColumn) +
         RightAligned("Duration", kBillingColumn) + RightAligned("Cost", kBillingColumn);
}

std::string BillingRecord(const platform::DosDateTime& now, long durationSeconds, double cost,
                          char decimalSeparator, bool primeTime) {
  // Four blanks and YYMMDD, five blanks and HH:MM, two blanks and HH:MM:SS make ten characters
  // each, under the header's columns.
  std::string line = "    " + TwoDigits(now.year % 100) + TwoDigits(now.month) +
                     TwoDigits(now.day) + "     " + TwoDigits(now.hour) + ":" +
                     TwoDigits(now.minute) + "  " + DurationText(durationSeconds);
  line += RightAligned(MoneyText(cost, decimalSeparator), kBillingColumn);
  line += primeTime ? " P" : "  ";
  return line;
}

}  // namespace quillon::comm

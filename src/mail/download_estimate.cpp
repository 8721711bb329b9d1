/*
 * Builds the library reader's download estimate. After the three lines are checked, the file size
 * is scaled by the seconds per byte of earlier downloads, and that time is priced at the non-prime
 * hourly rate; any failing check gives an empty string.
 */
#include "mail/download_estimate.h"

#include <cmath>

#include "comm/meter_text.h"
#include "ui/dates.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

constexpr double kSecondsPerHour = 3600;

// Word n (1-based) of a line.
std::string WordOf(std::string line, int n) {
  std::string word;
  // Each call consumes one word of the local copy, so the last word taken is word n.
  for (int i = 0; i < n; ++i) word = ui::NextWord(line);
  return word;
}

}  // namespace

std::string DownloadEstimate(const std::string& dateLine, const std::string& sizeLine,
                             const std::string& countLine, int32_t today,
                             const DownloadStatistics& stats,
                             const platform::CountryInfo& country) {
  int year = 0, month = 0, day = 0;
  int32_t accesses = 0;
  // Fails on an unreadable date, an access count of 0 or less, or an upload date not before today.
  if (!ui::ParseDate(WordOf(dateLine, 4), year, month, day) ||
      !ui::DecimalNumber(WordOf(countLine, 4), accesses) || accesses <= 0 ||
      ui::DayNumber(year, month, day) >= today)
    return {};
  int32_t size = 0;
  if (stats.StatsSeconds == 0 || stats.StatsBytes == 0 ||
      !ui::DecimalNumber(WordOf(sizeLine, 5), size) || size < 0)
    return {};
  // Example: 60,000 bytes at 250 seconds per 500,000 bytes take 30 seconds; at 6.00 an hour that
  // costs 0.05.
  double seconds = static_cast<double>(size) * stats.StatsSeconds / stats.StatsBytes;
  double cost = seconds / kSecondsPerHour * stats.NonPrimeRate;
  // Only the first character of the currency symbol is shown.
  std::string symbol = country.CurrencySymbol.substr(0, 1);
  return "Download cost: " + symbol + comm::MoneyText(cost, country.DecimalSeparator) +
         "   Download time: " + comm::DurationText(std::lround(seconds));
}

}  // namespace quillon::mail

// Row 2 of the reader in library mode: what downloading the described file would cost, at the
// speed of earlier downloads, from the lines under the description's header.
#pragma once

#include <cstdint>
#include <string>

#include "platform/country.h"

namespace quillon::mail {

struct DownloadStatistics {
  int32_t StatsBytes = 0;    // bytes of earlier downloads
  int32_t StatsSeconds = 0;  // and the seconds they took
  double NonPrimeRate = 0;   // the cost of an hour on line outside prime time
};

// "Download cost: $1.23   Download time: 00:04:10" from the three lines after the header: the
// upload date (fourth word of the first, YYMMDD, before today), the size (fifth word of the
// second) and the access count (fourth word of the third, above 0). Empty when a line does not
// fit, or when no download has been measured (either statistic 0: there is nothing to divide by).
std::string DownloadEstimate(const std::string& dateLine, const std::string& sizeLine,
                             const std::string& countLine, int32_t today,
                             const DownloadStatistics& stats, const platform::CountryInfo& country);

}  // namespace quillon::mail

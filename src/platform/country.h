// DOS country information (interrupt 21h, function 38h) as the host locale gives it.
#pragma once

#include <string>

namespace quillon::platform {

// Date format codes of the country information.
inline constexpr int kDateMonthDayYear = 0;
inline constexpr int kDateDayMonthYear = 1;
inline constexpr int kDateYearMonthDay = 2;

struct CountryInfo {
  std::string CurrencySymbol = "$";  // code page 437
  char DecimalSeparator = '.';
  int DateFormat = kDateMonthDayYear;
};

// The country information of the user's locale (LC_MONETARY, LC_NUMERIC and LC_TIME from the
// environment); the defaults above where the locale gives nothing usable.
CountryInfo HostCountryInfo();

// Reads the country information from the parts a locale gives: the currency string of
// nl_langinfo(CRNCYSTR) (a position sign, then the symbol, in UTF-8), the radix character and
// the date format of strftime's %x.
CountryInfo CountryFromLocale(const std::string& currency, const std::string& radix,
                              const std::string& dateFormat);

}  // namespace quillon::platform

#include "platform/country.h"

#include <langinfo.h>
#include <locale.h>

#include "platform/cp437.h"

namespace quillon::platform {
namespace {

// The code-page-437 form of UTF-8 text; characters the code page lacks are left out.
std::string Utf8ToCp437(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
    char32_t ch = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      ch = (ch << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += length;
    int cp = UnicodeToCp437(ch);
    if (cp >= 0) out += static_cast<char>(cp);
  }
  return out;
}

// Which of day, month and year a date format names first and second.
int DateOrder(const std::string& format) {
  size_t day = format.find_first_of("de");
  size_t month = format.find_first_of("mbB");
  size_t year = format.find_first_of("yYCG");
  if (format.find('D') != std::string::npos || format.find('x') != std::string::npos) {
    return kDateMonthDayYear;
  }
  if (year != std::string::npos && (month == std::string::npos || year < month) &&
      (day == std::string::npos || year < day)) {
    return kDateYearMonthDay;
  }
  if (day != std::string::npos && month != std::string::npos && day < month) {
    return kDateDayMonthYear;
  }
  return kDateMonthDayYear;
}

}  // namespace

CountryInfo CountryFromLocale(const std::string& currency, const std::string& radix,
                              const std::string& dateFormat) {
  CountryInfo info;
  // The first character of CRNCYSTR says where the symbol goes ("-" before, "+" after, "."
  // in place of the decimal separator); the symbol follows.
  std::string symbol = currency.size() > 1 ? Utf8ToCp437(currency.substr(1)) : std::string();
  if (!symbol.empty()) info.CurrencySymbol = symbol;
  std::string separator = Utf8ToCp437(radix);
  if (!separator.empty()) info.DecimalSeparator = separator[0];
  info.DateFormat = DateOrder(dateFormat);
  return info;
}

CountryInfo HostCountryInfo() {
  locale_t locale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return CountryInfo{};
  CountryInfo info =
      CountryFromLocale(nl_langinfo_l(CRNCYSTR, locale), nl_langinfo_l(RADIXCHAR, locale),
                        nl_langinfo_l(D_FMT, locale));
  freelocale(locale);
  return info;
}

}  // namespace quillon::platform

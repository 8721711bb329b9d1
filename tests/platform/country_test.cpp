/*
 * Checks that CountryFromLocale turns the locale's currency symbol, decimal separator and
 * strftime-style date pattern into a CountryInfo. The symbol's leading sign character is dropped,
 * so "+EUR" gives "EUR". The two-byte UTF-8 pound sign comes back as a single byte, and a symbol
 * that is only the sign falls back to "$". The order of %d, %m and %y/%Y in the pattern picks the
 * date format.
 */
#include "platform/country.h"

#include <gtest/gtest.h>

namespace quillon::platform {
namespace {

TEST(Country, ReadFromLocaleParts) {
  CountryInfo us = CountryFromLocale("-$", ".", "%m/%d/%y");
  EXPECT_EQ(us.CurrencySymbol, "$");
  EXPECT_EQ(us.DecimalSeparator, '.');
  EXPECT_EQ(us.DateFormat, kDateMonthDayYear);

  CountryInfo uk = CountryFromLocale("-\xC2\xA3", ".", "%d/%m/%y");  // pound sign
  EXPECT_EQ(uk.CurrencySymbol, "\x9C");
  EXPECT_EQ(uk.DateFormat, kDateDayMonthYear);

  CountryInfo de = CountryFromLocale("+EUR", ",", "%d.%m.%Y");
  EXPECT_EQ(de.CurrencySymbol, "EUR");
  EXPECT_EQ(de.DecimalSeparator, ',');

  CountryInfo iso = CountryFromLocale("-", ".", "%Y-%m-%d");
  EXPECT_EQ(iso.CurrencySymbol, "$");  // the C locale has no symbol
  EXPECT_EQ(iso.DateFormat, kDateYearMonthDay);
}

}  // namespace
}  // namespace quillon::platform

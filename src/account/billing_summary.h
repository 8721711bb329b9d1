// The billing history's summary: the call records of the billing file summed per month (a
// month of one year, in the order the file holds them) into a text file for the file reader.
#pragma once

#include <cstdint>
#include <string>

#include "platform/country.h"

namespace quillon::account {

inline constexpr int kAllMonths = -1;

// One call record of the billing file, read from its columns.
struct CallRecord {
  std::string Year;   // the two digits of columns 5-6
  std::string Month;  // the two digits of columns 7-8, "01".."12"
  int32_t Seconds = 0;
  int64_t Cents = 0;
};

enum class LineKind { kRecord, kHeader, kDamaged };

// Reads a line of the billing file: a record; the header line (or an empty line); or a line
// whose date, time, duration or cost columns are damaged. The cost's decimal point may be the
// separator given or ".".
LineKind ReadCallRecord(const std::string& line, char decimalSeparator, CallRecord& record);

struct BillingSummary {
  bool SummaryWritten = false;  // totals were written for at least one month
  int Skipped = 0;              // damaged lines left out
};

// Writes the summary of the month (1..12, or kAllMonths) of the billing file into the summary
// file; false when a file cannot be opened or written. For one month the file lists that
// month's records before each month's totals.
bool SummariseBillingFile(const std::string& billingFile, const std::string& summaryFile, int month,
                          const platform::CountryInfo& country, BillingSummary& summary);

// "January".."December" for 1..12.
const char* MonthName(int month);

}  // namespace quillon::account

/*
 * Reads the billing file line by line, with fixed-column parsing, and sums cost in cents, duration
 * and call count for each run of consecutive records of one year and month. ReadCallRecord sorts
 * each line into record, header or damaged. SummariseBillingFile drives the loop and calls
 * WriteTotals whenever the year or month changes, and once at the end. For a single month the
 * summary first lists the header and that month's record lines. Damaged lines are counted and
 * reported after the totals.
 */
#include "account/billing_summary.h"

#include "comm/meter_text.h"
#include "platform/dos_files.h"
#include "ui/text_file.h"
#include "ui/text_utils.h"

namespace quillon::account {

namespace dos = platform::dos;

namespace {

constexpr int kLabelWidth = 30;
constexpr int kValueWidth = 10;
constexpr size_t kCostColumn = 31;
constexpr size_t kCostWidth = 10;
// Two-digit years from 80 on are of the 1900s (DOS dates begin in 1980), the others of the
// 2000s.
constexpr int kFirstYearOf1900s = 80;

constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

// The number of the digits at 1-based column `column`, `count` of them; -1 unless all are
// digits.
int DigitsAt(const std::string& line, size_t column, size_t count) {
  // The check needs column - 1 + count characters, so the seconds at column 29 need a line of at
  // least 30 characters.
  if (line.size() < column - 1 + count) return -1;
  int value = 0;
  for (size_t i = column - 1; i < column - 1 + count; ++i) {
    if (line[i] < '0' || line[i] > '9') return -1;
    value = value * 10 + (line[i] - '0');
  }
  return value;
}

bool CharAt(const std::string& line, size_t column, char c) {
  // The column is 1-based. A line too short to reach it gives false rather than indexing past its
  // end.
  return line.size() >= column && line[column - 1] == c;
}

// A cost: digits with at most one decimal point and two decimals at most, in cents.
bool ReadCents(const std::string& text, char decimalSeparator, int64_t& cents) {
  int64_t whole = 0;
  int64_t fraction = 0;
  int decimals = -1;  // -1: no point yet
  bool digits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
      if (decimals < 0) {
        whole = whole * 10 + (c - '0');
        // Capping the whole part keeps whole * 100 far inside int64_t.
        if (whole > 100000000) return false;
      } else {
        // A third decimal digit makes the whole cost invalid.
        if (++decimals > 2) return false;
        fraction = fraction * 10 + (c - '0');
      }
    } else if ((c == decimalSeparator || c == '.') && decimals < 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  // A lone point, or empty text, has no digits and is refused.
  if (!digits) return false;
  // One decimal is tens of cents: "12.5" gives fraction 5, then 50, and so 1250 cents. "12." gives
  // 1200.
  if (decimals == 1) fraction *= 10;
  cents = whole * 100 + fraction;
  return true;
}

std::string CenturyOf(const std::string& year) {
  // The year text is two digits already checked by ReadCallRecord: "85" gives "19", "03" gives
  // "20".
  return std::stoi(year) >= kFirstYearOf1900s ? "19" : "20";
}

std::string TotalLine(const std::string& label, const std::string& value) {
  // The label is padded to 30 columns and the value to 10.
  return ui::PadLeft(label, kLabelWidth) + ui::PadLeft(value, kValueWidth);
}

// The sums of one month of one year.
struct MonthGroup {
  // Blank year and month differ from any record, so the first record always starts a new group.
  // The blank group itself has no calls, and WriteTotals skips it.
  std::string Year, Month;  // two blanks each before the first record
  int64_t CostSum = 0;      // in cents
  int64_t SecondsSum = 0;
  int CallCount = 0;
};

std::string Money(double amount, const platform::CountryInfo& country) {
  return country.CurrencySymbol + comm::MoneyText(amount, country.DecimalSeparator);
}

void WriteTotals(ui::TextFile& out, const MonthGroup& group, const platform::CountryInfo& country,
                 BillingSummary& summary) {
  // A group with no calls, or whose costs sum to zero, writes no totals and does not set
  // SummaryWritten.
  if (group.CostSum == 0 || group.CallCount == 0) return;
  summary.SummaryWritten = true;
  // Month is two digits, already checked to be 01 to 12.
  const int month = std::stoi(group.Month);
  out.WriteLine("");
  out.WriteLine(TotalLine(
      "Total for " + std::string(MonthName(month)) + " " + CenturyOf(group.Year) + group.Year,
      Money(static_cast<double>(group.CostSum) / 100, country)));
  out.WriteLine(TotalLine("Number of calls made", ui::IntToText(group.CallCount)));
  out.WriteLine(
      TotalLine("Total time on-line", comm::DurationText(static_cast<long>(group.SecondsSum))));
  // The average is an integer division of seconds: 125 seconds over 2 calls gives 62.
  out.WriteLine(TotalLine("Duration of average call", comm::DurationText(static_cast<long>(
                                                          group.SecondsSum / group.CallCount))));
  out.WriteLine(
      TotalLine("Cost of average call",
                Money(static_cast<double>(group.CostSum) / 100 / group.CallCount, country)));
}

}  // namespace

const char* MonthName(int month) {
  return month >= 1 && month <= 12 ? kMonthNames[month - 1] : "";
}

LineKind ReadCallRecord(const std::string& line, char decimalSeparator, CallRecord& record) {
  const std::string trimmed = ui::Trim(line);
  // Both sides are trimmed, so a header line with different padding still counts as the header.
  if (trimmed.empty() || trimmed == ui::Trim(comm::BillingHeader())) return LineKind::kHeader;
  // Date YYMMDD in columns 5-10, time HH:MM in 16-20, duration HH:MM:SS in 23-30, cost in 31-40.
  const int month = DigitsAt(line, 7, 2);
  const int day = DigitsAt(line, 9, 2);
  const int hour = DigitsAt(line, 16, 2);
  const int minute = DigitsAt(line, 19, 2);
  const int hours = DigitsAt(line, 23, 2);
  const int minutes = DigitsAt(line, 26, 2);
  const int seconds = DigitsAt(line, 29, 2);
  int64_t cents = 0;
  // DigitsAt gives -1 on any failure, so each range check also catches a non-digit. The year
  // columns are only checked to be digits.
  const bool good =
      DigitsAt(line, 5, 2) >= 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
      hour >= 0 && hour < 24 && CharAt(line, 18, ':') && minute >= 0 && minute < 60 && hours >= 0 &&
      CharAt(line, 25, ':') && minutes >= 0 && minutes < 60 && CharAt(line, 28, ':') &&
      seconds >= 0 && seconds < 60 && line.size() >= kCostColumn &&
      ReadCents(ui::Trim(line.substr(kCostColumn - 1, kCostWidth)), decimalSeparator, cents);
  if (!good) return LineKind::kDamaged;
  // substr is 0-based: offset 4 holds columns 5 and 6.
  record.Year = line.substr(4, 2);
  record.Month = line.substr(6, 2);
  record.Seconds = hours * 3600 + minutes * 60 + seconds;
  record.Cents = cents;
  return LineKind::kRecord;
}

bool SummariseBillingFile(const std::string& billingFile, const std::string& summaryFile, int month,
                          const platform::CountryInfo& country, BillingSummary& summary) {
  // The summary is reset first, so counts from an earlier call do not carry over.
  summary = BillingSummary{};
  ui::TextFile in;
  ui::TextFile out;
  if (in.OpenRead(billingFile) != dos::kOk || out.Create(summaryFile) != dos::kOk) return false;
  const bool oneMonth = month >= 1 && month <= 12;
  // The month is held as two digits to compare with the record's Month text, so 3 must become
  // "03".
  const std::string wanted = oneMonth ? ui::TwoDigits(month) : "";
  if (oneMonth) {
    out.WriteLine("Summary of charges follows listing");
    out.WriteLine("");
    out.WriteLine(comm::BillingHeader());
  }
  MonthGroup group{"  ", "  "};
  std::string line;
  while (in.ReadLine(line)) {
    CallRecord record;
    const LineKind kind = ReadCallRecord(line, country.DecimalSeparator, record);
    if (kind == LineKind::kDamaged) ++summary.Skipped;
    if (kind != LineKind::kRecord) continue;
    // Year and month together end a group, so the same month in two years, or a month split by
    // other months, gets separate totals.
    if (record.Month != group.Month || record.Year != group.Year) {
      WriteTotals(out, group, country, summary);
      group = MonthGroup{record.Year, record.Month};
    }
    // For one month, the groups of other months still form but sum nothing, so WriteTotals skips
    // them. The wanted month of each year gets its own totals.
    if (oneMonth && group.Month != wanted) continue;
    if (oneMonth) out.WriteLine(line);
    group.CostSum += record.Cents;
    group.SecondsSum += record.Seconds;
    ++group.CallCount;
  }
  WriteTotals(out, group, country, summary);
  if (summary.Skipped > 0) {
    out.WriteLine("");
    out.WriteLine(TotalLine("Damaged lines skipped", ui::IntToText(summary.Skipped)));
  }
  // out is closed before the read state is used, so it is closed even when reading failed. Either
  // failure makes the result false.
  const bool readWhole = in.Error() == dos::kOk;
  return out.Close() == dos::kOk && readWhole;
}

}  // namespace quillon::account

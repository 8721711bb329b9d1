// Feeds arbitrary bytes as the billing file (BILLING.TXT) to the billing history's summary, for
// all months and for the month the first byte names: each line is a record, the header or a
// damaged line; a record's month is one of the twelve; the summary is written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "account/billing_summary.h"
#include "platform/dos_files.h"
#include "support/temp_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  namespace dos = platform::dos;
  if (size == 0) return 0;
  static platform::FakePlatform fake;
  static quillon::testing::TempDrive drive{fake, "quillon-billing-fuzz"};
  platform::SetCurrent(&fake);
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (dos::WriteWholeFile("BILLING.TXT", bytes) != dos::kOk) std::abort();
  platform::CountryInfo country;
  country.DecimalSeparator = (data[0] & 0x80) ? ',' : '.';
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    std::string line = bytes.substr(start, end == std::string::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    account::CallRecord record;
    if (account::ReadCallRecord(line, country.DecimalSeparator, record) ==
            account::LineKind::kRecord &&
        (record.Month < "01" || record.Month > "12" || record.Month.size() != 2))
      std::abort();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (int month : {account::kAllMonths, data[0] % 12 + 1}) {
    account::BillingSummary summary;
    if (!account::SummariseBillingFile("BILLING.TXT", "_BILLING.HST", month, country, summary))
      std::abort();
  }
  platform::SetCurrent(nullptr);
  return 0;
}

// The billing history: the month picker, and a month's summary of the billing file shown in the
// file reader.
#pragma once

namespace quillon::account {

void BillingHistory();
// Writes the summary of the month (1..12, or -1 for all months) to _BILLING.HST, shows it and
// erases it.
void SummariseBilling(int month);

}  // namespace quillon::account

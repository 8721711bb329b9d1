// The DOS clock as the session measures elapsed times: seconds since midnight with hundredths,
// differences corrected when midnight passes.
#pragma once

namespace quillon::comm {

double SecondsSinceMidnight();
double ElapsedSince(double start);

// Waits until something may have happened (a received byte, a key) or about `seconds` passed.
void IdleFor(double seconds);

}  // namespace quillon::comm

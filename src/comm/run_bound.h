// The bound on what one run from the command line may receive from the line (the bytes the
// program takes from the receive ring, transfers included). Once it is passed, the run is told
// and the program is asked to end, as the end of its time would: every wait then unwinds as
// after Esc, and the call is ended and recorded.
#pragma once

#include <cstdint>

namespace quillon::comm {

// Bounds the run from now on to `megabytes` more received megabytes; 0 lifts the bound.
void SetRunBound(int64_t megabytes);
// Called by the waits: ends the run once it has received more than its bound.
void CheckRunBound();

}  // namespace quillon::comm

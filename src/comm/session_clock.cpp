#include "comm/session_clock.h"

#include <algorithm>

#include "comm/capture_slots.h"
#include "platform/platform.h"

namespace quillon::comm {
namespace {

// The DOS clock counts hundredths: a wait ends at least one hundredth on, so that an elapsed
// time compared with "more than" moves past its limit.
constexpr double kClockStep = 0.01;
// A key the caller leaves waiting (the keyboard is locked, or the caller is not reading keys)
// would end every wait at once: the line is then looked at in slices of this length.
constexpr double kLockedSlice = 0.05;

}  // namespace

double SecondsSinceMidnight() {
  platform::DosDateTime t = platform::Current().LocalTime();
  return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths / 100.0;
}

double ElapsedSince(double start) {
  double elapsed = SecondsSinceMidnight() - start;
  return elapsed < 0 ? elapsed + 86400 : elapsed;
}

void IdleFor(double seconds) {
  // Lines captured so far are on the disk while the engine waits.
  FlushCaptureSlots();
  platform::Platform& p = platform::Current();
  double deadline = p.Now() + std::max(seconds, 0.0) + kClockStep;
  if (p.KeyWaiting()) {
    p.Sleep(std::min(deadline, p.Now() + kLockedSlice));
  } else {
    p.Wait(deadline);
  }
}

}  // namespace quillon::comm

// The call meter: the time of day and the cost of the call on the banner line, kept by the
// timer tick, and the billing file that gets one line per call.
#pragma once

#include <cstdint>

#include "platform/country.h"

namespace quillon::comm {

struct MeterState {
  double CallCost = 0;
  bool CostMeterOn = false;
  bool MeterDisplayOn = true;
  bool ClockInstalled = false;
  double CallStart = 0;  // seconds since midnight
  int ClockHours = 0, ClockMinutes = 0, ClockSeconds = 0;
  uint32_t TickAccumulator = 0;  // fraction of a second in units of 1/1193180 s
  platform::CountryInfo Country;
  int TickHandlerId = 0;
};

extern MeterState meter;

// Resets the meter and reads the country information.
void InitialiseCallMeter();

// Installs the tick routine with the clock set from the DOS time, and removes it again.
void InstallClock();
void RemoveClock();
// One timer tick: counts the seconds, adds to the cost, draws clock and cost.
void ClockTick();

void StartCallMeter();
// Ends a metered call: appends its record to the billing file.
void StopCallMeter();
void PauseCostMeter();
void ResumeCostMeter();
void ShowClock();
void ShowCost();
// true hides the clock and the cost (while a DOS shell runs).
void SetMeterDisplay(bool hide);

}  // namespace quillon::comm

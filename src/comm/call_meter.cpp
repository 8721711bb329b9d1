/*
 * Keeps the clock and the call cost on the banner line from the platform's timer tick, and appends
 * one billing line per call. InitialiseCallMeter hands InstallClock, RemoveClock and
 * SetMeterDisplay to util::clockHooks and a clock-and-cost redraw to ui::state. InstallClock sets
 * the clock from the local time and registers ClockTick, which registers itself again after each
 * call. StartCallMeter zeroes the cost and starts it counting. Each counted second then adds a
 * rate divided by 3600, and StopCallMeter writes the record and zeroes the cost. Every routine
 * works on the one global MeterState.
 */
#include "comm/call_meter.h"

#include <cmath>

#include "comm/meter_text.h"
#include "comm/session_clock.h"
#include "comm/session_state.h"
#include "platform/dos_files.h"
#include "platform/platform.h"
#include "settings/config_record.h"
#include "ui/colours.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "util/clock_start.h"

namespace quillon::comm {

MeterState meter;

namespace {

// Each tick adds 65536 units and a second is 1193180 units, about 18.2 ticks; the remainder
// carries over to the next second.
constexpr uint32_t kTickUnits = 65536;
constexpr uint32_t kSecondUnits = 1193180;
constexpr int kCostColumn = 63;
constexpr int kClockColumn = 72;
constexpr int kCostWidth = 8;
// A record's duration counts the seconds of dialling and hanging up the meter does not see.
constexpr long kDurationExtra = 4;

// Ticks until the accumulator completes the next second: the clock needs a wake-up no sooner.
int TicksToNextSecond() {
  // With the accumulator at 0, this is (1193180 + 65535) / 65536 = 19 ticks. ClockTick always
  // leaves the accumulator below 65536, so the subtraction cannot wrap.
  uint32_t missing = kSecondUnits - meter.TickAccumulator;
  return static_cast<int>((missing + kTickUnits - 1) / kTickUnits);
}

void RegisterTickHandler() {
  platform::Platform& p = platform::Current();
  // The old registration is removed first, so only one handler is ever registered.
  if (meter.TickHandlerId != 0) p.RemoveTickHandler(meter.TickHandlerId);
  meter.TickHandlerId = p.AddTickHandler(ClockTick, TicksToNextSecond());
}

void CountSecond() {
  // The seconds carry into minutes and hours, and the hours wrap to 0 at 24.
  if (++meter.ClockSeconds == 60) {
    meter.ClockSeconds = 0;
    if (++meter.ClockMinutes == 60) {
      meter.ClockMinutes = 0;
      if (++meter.ClockHours == 24) meter.ClockHours = 0;
    }
  }
}

int WriteLine(platform::dos::DosFile& file, const std::string& line) {
  std::string text = line + "\r\n";
  return file.Write(text.data(), text.size());
}

}  // namespace

void InitialiseCallMeter() {
  util::clockHooks = {InstallClock, RemoveClock, SetMeterDisplay};
  ui::state.ShowMeter = [] {
    ShowClock();
    ShowCost();
  };
  // Any registered handler is removed before MeterState{} clears its id.
  RemoveClock();
  meter = MeterState{};
  // The country is read after the reset, which would otherwise clear it.
  meter.Country = platform::Current().Country();
}

void InstallClock() {
  platform::DosDateTime t = platform::Current().LocalTime();
  meter.ClockHours = t.hour;
  meter.ClockMinutes = t.minute;
  meter.ClockSeconds = t.second;
  meter.TickAccumulator = 0;
  meter.ClockInstalled = true;
  RegisterTickHandler();
}

void RemoveClock() {
  if (meter.TickHandlerId != 0) platform::Current().RemoveTickHandler(meter.TickHandlerId);
  meter.TickHandlerId = 0;
  meter.ClockInstalled = false;
}

void ClockTick() {
  // After the banner was redrawn, clock and cost are drawn again on the very next tick, not at the
  // next second.
  if (ui::state.BannerDrawn) {
    ui::state.BannerDrawn = false;
    ShowClock();
    ShowCost();
  }
  // Starting from 0, the 19th call reaches 1245184, counts a second and keeps 52004 for the next.
  meter.TickAccumulator += kTickUnits;
  if (meter.TickAccumulator < kSecondUnits) return;
  meter.TickAccumulator -= kSecondUnits;
  CountSecond();
  ShowClock();
  if (meter.CostMeterOn) {
    const settings::ConfigRecord& config = settings::Config;
    // Each second adds a 3600th of the rate, so a rate of 3.60 adds 0.001.
    meter.CallCost += (session.PrimeTimeCall ? config.PrimeRate : config.NonPrimeRate) / 3600;
    ShowCost();
  }
  // The next wake-up falls on the tick that completes the next second.
  RegisterTickHandler();
}

void StartCallMeter() {
  // Prime time is reset for each new call. ShowCost with a zero cost only blanks the field, and
  // counting begins after that.
  session.PrimeTimeCall = false;
  meter.CallCost = 0;
  meter.CallStart = SecondsSinceMidnight();
  ShowCost();
  meter.CostMeterOn = true;
}

void StopCallMeter() {
  // A call that gathered no cost writes no record.
  if (meter.CallCost == 0) return;
  meter.CostMeterOn = false;
  const std::string& name = settings::Config.BillingFile;
  platform::dos::DosFile file;
  // Opening for writing and seeking to the size appends. If either step fails, the file is created
  // anew with its header line.
  bool opened = file.Open(name, platform::dos::DosFile::Access::Write) == platform::dos::kOk &&
                file.Seek(file.Size()) == platform::dos::kOk;
  if (!opened) {
    file.Close();
    if (file.Create(name) != platform::dos::kOk) return;
    if (WriteLine(file, BillingHeader()) != platform::dos::kOk) return;
  }
  // The elapsed seconds plus 4: a call measured at 120 s is recorded as 124.
  long duration = static_cast<long>(ElapsedSince(meter.CallStart)) + kDurationExtra;
  std::string record = BillingRecord(platform::Current().LocalTime(), duration, meter.CallCost,
                                     meter.Country.DecimalSeparator, session.PrimeTimeCall);
  // A record that could not be written is tried again at the next stop.
  if (WriteLine(file, record) != platform::dos::kOk) return;
  file.Close();
  // The cost is cleared only once the record is written.
  meter.CallCost = 0;
}

void PauseCostMeter() {
  meter.CostMeterOn = false;
}

void ResumeCostMeter() {
  meter.CostMeterOn = true;
}

void ShowClock() {
  // The clock is drawn only while it is installed and the display is not hidden.
  if (!meter.ClockInstalled || !meter.MeterDisplayOn) return;
  ui::PutText(ClockText(meter.ClockHours, meter.ClockMinutes, meter.ClockSeconds), 1, kClockColumn,
              ui::Colour(ui::kBannerColour));
}

void ShowCost() {
  if (!meter.MeterDisplayOn) return;
  uint8_t colour = ui::Colour(ui::kBannerColour);
  // The whole 8-column field is blanked first, so shorter text leaves nothing behind; a zero cost
  // leaves it blank.
  ui::PutRepeated(kCostWidth, ' ', 1, kCostColumn, colour);
  if (meter.CallCost == 0) return;
  // During prime time the top bit of the banner attribute is flipped.
  if (session.PrimeTimeCall) colour ^= 0x80;
  ui::PutText(CostText(meter.CallCost, meter.Country), 1, kCostColumn, colour);
}

void SetMeterDisplay(bool hide) {
  meter.MeterDisplayOn = !hide;
}

}  // namespace quillon::comm

/*
 * Runs the call meter on the fake platform's virtual clock: the banner clock and running cost on
 * the top screen row, the switch to the prime rate, and the billing file, with its header written
 * once and one record per stopped call. The fixture makes the fake current, then initialises the
 * screen, the session and the meter, and resets the configuration. It takes its start time from
 * the constructor, so a subclass can begin just before midnight. TearDown removes the clock while
 * the fake is still current.
 */
#include "comm/call_meter.h"

#include <gtest/gtest.h>

#include "comm/session_state.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "settings/config_record.h"
#include "support/temp_drive.h"
#include "ui/colours.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::comm {
namespace {

// Keeps the fake's default date and replaces only the time of day, so records carry that date
// until a run crosses midnight.
platform::DosDateTime At(int hour, int minute, int second) {
  platform::DosDateTime t = platform::FakePlatform::DefaultStart();
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

class CallMeterTest : public ::testing::Test {
 protected:
  explicit CallMeterTest(platform::DosDateTime start = At(10, 0, 0)) : fake(start) {}
  void SetUp() override {
    platform::SetCurrent(&fake);
    ui::InitialiseScreen();
    ui::Initialise();
    InitialiseSession();
    InitialiseCallMeter();
    settings::Config = settings::ConfigRecord{};
  }
  void TearDown() override {
    RemoveClock();
    platform::SetCurrent(nullptr);
  }
  // Columns are 1-based: Row1(72, 9) reads the nine-character clock and Row1(63, ...) reads the
  // cost.
  std::string Row1(int column, int count) { return fake.ScreenRow(0).substr(column - 1, count); }
  std::string Billing() {
    std::string bytes;
    platform::dos::ReadWholeFile("BILLING.TXT", bytes);
    return bytes;
  }

  platform::FakePlatform fake;
  quillon::testing::TempDrive drive{fake, "quillon-meter"};
};

TEST_F(CallMeterTest, ClockAndCostRunOnTheTimerTick) {
  InstallClock();
  StartCallMeter();
  // Seconds are counted in whole ticks: the tenth completes a little after 10.0 s.
  fake.Advance(10.1);
  EXPECT_EQ(Row1(72, 9), "10:00:10a");
  // Ten whole seconds at 5.0 per 3600 s come to about 0.0139, which the banner shows as 1.4.
  EXPECT_NEAR(meter.CallCost, 10 * 5.0 / 3600, 1e-9);
  EXPECT_EQ(Row1(63, 8), "1.4\x9B    ");
  EXPECT_EQ(fake.AttrAt(62, 0), ui::Colour(ui::kBannerColour));

  // From the second "PRIME TIME" was seen the prime rate applies and the cost blinks.
  session.PrimeTimeCall = true;
  fake.Advance(1.0);
  EXPECT_NEAR(meter.CallCost, 10 * 5.0 / 3600 + 35.0 / 3600, 1e-9);
  EXPECT_EQ(fake.AttrAt(62, 0), ui::Colour(ui::kBannerColour) ^ 0x80);

  // A redrawn banner gets the clock and the cost back at the next tick.
  ui::DrawBanner();
  fake.Advance(0.06);
  EXPECT_EQ(Row1(72, 9), "10:00:11a");
  // The 0.0139 plus one prime-time second at 35.0 per 3600 s is about 0.0236, which shows as 2.4.
  EXPECT_EQ(Row1(63, 4), "2.4\x9B");
}

TEST_F(CallMeterTest, IdleClockWakesOncePerSecond) {
  InstallClock();
  int waits = 0;
  while (fake.Now() < 20.0) {
    fake.Wait(fake.Now() + 1000);
    ++waits;
  }
  // The deadline is 1000 s away, so each return within the 20 s comes from the clock's tick; the
  // bounds allow one wake either way.
  EXPECT_LE(waits, 21);
  EXPECT_GE(waits, 19);
  EXPECT_EQ(Row1(72, 9), "10:00:20a");
}

TEST_F(CallMeterTest, StopWritesOneRecordAfterTheHeader) {
  StartCallMeter();
  meter.CallCost = 36.2;
  fake.Advance(3600 + 120 + 3);
  StopCallMeter();
  EXPECT_EQ(Billing(),
            "      Date      Time  Duration      Cost\r\n"
            "    910614     11:02  01:02:07     36.20  \r\n");
  EXPECT_EQ(meter.CallCost, 0);
  EXPECT_FALSE(meter.CostMeterOn);

  // The next call is appended; a call that cost nothing leaves no record.
  StopCallMeter();
  StartCallMeter();
  session.PrimeTimeCall = true;
  meter.CallCost = 0.5;
  StopCallMeter();
  // The header takes 42 bytes and the first record 44, so offset 86 starts the second record,
  // whose last two characters before CR LF hold the prime-time mark.
  EXPECT_EQ(Billing().substr(86), "    910614     11:02  00:00:04      0.50 P\r\n");
}

TEST_F(CallMeterTest, BillingFileThatCannotBeCreatedKeepsTheCost) {
  settings::Config.BillingFile = "NODIR\\BILLING.TXT";
  StartCallMeter();
  meter.CallCost = 1.25;
  StopCallMeter();
  // With no record written the cost is not reset, unlike the zero that follows a stop that writes
  // one.
  EXPECT_EQ(meter.CallCost, 1.25);
}

class MidnightMeterTest : public CallMeterTest {
 protected:
  MidnightMeterTest() : CallMeterTest(At(23, 59, 58)) {}
};

TEST_F(MidnightMeterTest, ClockShowsTwelveAtMidnightAndDurationsCrossIt) {
  InstallClock();
  StartCallMeter();
  meter.CallCost = 1;
  fake.Advance(2.1);
  EXPECT_EQ(Row1(72, 9), "12:00:00a");
  fake.Advance(10.0);
  StopCallMeter();
  // The record's date and time are those of the stop, now on the next day; the cost is 1 plus
  // about 12 s at the normal rate, about 1.017, printed as 1.02.
  EXPECT_NE(Billing().find("    910615     00:00  00:00:16      1.02"), std::string::npos);
}

}  // namespace
}  // namespace quillon::comm

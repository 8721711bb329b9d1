/*
 * Checks the fake platform used by the other tests: scripted keys come out in order and move the
 * clock to the time each was scheduled for, tick handlers fire at the BIOS rate as time advances,
 * and the local date and time move forward from a chosen start.
 */
#include "platform/fake/fake_platform.h"

#include <gtest/gtest.h>

#include "platform/key_decoder.h"
#include "platform/keys.h"

namespace quillon::platform {
namespace {

TEST(FakePlatform, KeysArriveInOrderAndTheClockJumpsToThem) {
  FakePlatform fake;
  fake.TypeText("ab");
  fake.PressScan(scan::kF1, 2.5);
  EXPECT_EQ(fake.ReadKeyWord(), KeyForChar('a'));
  EXPECT_EQ(fake.ReadKeyWord(), KeyForChar('b'));
  EXPECT_DOUBLE_EQ(fake.Now(), 0);
  EXPECT_EQ(fake.ReadKeyWord(), MakeKeyWord(scan::kF1, 0));
  EXPECT_DOUBLE_EQ(fake.Now(), 2.5);
  EXPECT_THROW(fake.ReadKeyWord(), ScriptExhausted);
}

TEST(FakePlatform, TicksRunAtTheBiosRate) {
  FakePlatform fake;
  int ticks = 0;
  fake.AddTickHandler([&ticks] { ++ticks; }, 1);
  fake.Advance(10);
  // Ten seconds at the BIOS rate of about 18.2 ticks a second gives 182, and the tolerance of one
  // allows for rounding at either end.
  EXPECT_NEAR(ticks, 182, 1);
}

TEST(FakePlatform, LocalTimeRollsOverMidnight) {
  DosDateTime start;
  start.year = 1991;
  start.month = 12;
  start.day = 31;
  start.hour = 23;
  start.minute = 59;
  start.second = 59;
  FakePlatform fake(start);
  // From 23:59:59 on the last day of the year, 1.5 seconds reaches 00:00:00.50 on the first day of
  // the next year.
  fake.Advance(1.5);
  DosDateTime t = fake.LocalTime();
  EXPECT_EQ(t.year, 1992);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.hundredths, 50);
}

}  // namespace
}  // namespace quillon::platform

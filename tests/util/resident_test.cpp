// The hook table, the resident-program manager and the launcher's animation on the fake
// platform.
#include <gtest/gtest.h>

#include "launcher/animation.h"
#include "launcher/title_picture.h"
#include "platform/platform.h"
#include "settings/program_state.h"
#include "settings/switches.h"
#include "ui/screen.h"
#include "ui/ui_fixture.h"
#include "util/clock_start.h"
#include "util/hook_table.h"
#include "util/resident_manager.h"
#include "util/util_state.h"
#include "util/waiting_box.h"

namespace quillon::util {
namespace {

using platform::FrameHandler;
using platform::InterruptFrame;

// Each test starts from a fresh util state and an initialised hook table. TearDown ends resident
// support before the UI fixture tears down, so no hook outlives its test.
class ResidentTest : public ui::UiTest {
 protected:
  void SetUp() override {
    ui::UiTest::SetUp();
    state = State{};
    InitialiseHookTable();
  }
  void TearDown() override {
    EndResidentSupport();
    ui::UiTest::TearDown();
  }
  // Raises the interrupt on the fake with ax in AX and returns what AX holds afterwards; a vector
  // nobody hooked hands it back unchanged.
  uint16_t Call(uint8_t vector, uint16_t ax) {
    InterruptFrame frame;
    frame.AX = ax;
    fake.CallInterrupt(vector, frame);
    return frame.AX;
  }
};

TEST_F(ResidentTest, SlotInUseOrOutOfRangeIsRefusedAndTheEarlierHookStays) {
  FrameHandler first = [](InterruptFrame& f) { f.AX = 1; };
  FrameHandler second = [](InterruptFrame& f) { f.AX = 2; };
  // Slots run from 1 to kHookSlots: 0 and 21 are refused, as is a slot already holding a hook, and
  // a refused hook never runs.
  EXPECT_TRUE(HookVector(0x60, 4, first));
  EXPECT_FALSE(HookVector(0x60, 4, second));
  EXPECT_FALSE(HookVector(0x61, 0, second));
  EXPECT_FALSE(HookVector(0x61, 21, second));
  EXPECT_EQ(Call(0x60, 0), 1);
  EXPECT_EQ(Call(0x61, 7), 7);  // untouched: the machine's own handler
  UnhookVector(21);             // nothing
  UnhookVector(4);
  EXPECT_EQ(Call(0x60, 9), 9);
  // Unhooking frees the slot, so it can be hooked again.
  EXPECT_TRUE(HookVector(0x60, 4, second));
}

TEST_F(ResidentTest, HooksChainAndAllAreGivenBackInReverseOrder) {
  std::string trace;
  HookVector(0x60, 1, [&](InterruptFrame& f) {
    trace += "a";
    // Each handler chains to the handler its slot saved when hooked, so b, hooked later, runs
    // first and passes the call on to a.
    ChainInterrupt(f, state.Hooks[1].saved);
  });
  HookVector(0x60, 2, [&](InterruptFrame& f) {
    trace += "b";
    ChainInterrupt(f, state.Hooks[2].saved);
  });
  Call(0x60, 0);
  EXPECT_EQ(trace, "ba");
  // All slots are given back in reverse order, ending with the machine's own handler restored, and
  // every slot is freed.
  UnhookAllVectors();
  trace.clear();
  Call(0x60, 0);
  EXPECT_EQ(trace, "");
  for (int slot = 1; slot <= kHookSlots; ++slot) EXPECT_FALSE(state.Hooks[slot].inUse);
}

TEST_F(ResidentTest, ChainInterruptPassesOnlyTheLowFlagsAndTakesTheRegistersBack) {
  InterruptFrame frame;
  frame.Flags = 0x0ED5;
  frame.BX = 3;
  ChainInterrupt(frame, [](InterruptFrame& f) {
    // Of 0x0ED5 only the low byte, 0x00D5, reaches the handler. Whatever the handler leaves in the
    // registers, flags included, is copied back into the caller's frame.
    EXPECT_EQ(f.Flags, 0x00D5);
    EXPECT_EQ(f.BX, 3);
    f.BX = 4;
    f.Flags = 0x0001;
  });
  EXPECT_EQ(frame.BX, 4);
  EXPECT_EQ(frame.Flags, 0x0001);
}

TEST_F(ResidentTest, ManagerAnswersTheCheckOnlyWhenRegistered) {
  ASSERT_TRUE(InstallResidentManager());
  EXPECT_EQ(FindResident(kLauncherName), nullptr);
  // While no resident program is registered, the installation check comes back unchanged.
  EXPECT_EQ(Call(platform::kKeyboardVector, platform::kInstallationCheck),
            platform::kInstallationCheck);

  int calls = 0;
  RegisterResident(kLauncherName, [&](InterruptFrame&) { ++calls; });
  platform::ResidentRecord* record = FindResident(kLauncherName);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Marker, platform::kResidentMarker);
  // Lookups need the exact registered name: a longer name and a lower-case one are not found.
  EXPECT_EQ(FindResident("QUILLONX"), nullptr);
  EXPECT_EQ(FindResident("quillon"), nullptr);
  InterruptFrame frame;
  ChainInterrupt(frame, record->Procedure);
  EXPECT_EQ(calls, 1);

  UnregisterResident();
  EXPECT_EQ(FindResident(kLauncherName), nullptr);
}

TEST_F(ResidentTest, ManagerCannotBeInstalledWhenItsSlotIsTaken) {
  // With slot 7 already hooked, installing the manager is refused.
  HookVector(0x70, 7, [](InterruptFrame&) {});
  EXPECT_FALSE(InstallResidentManager());
}

TEST_F(ResidentTest, LaunchersSpotRunsOnTheTickUntilItsProcedureIsCalled) {
  ui::CopyCells(launcher::TitlePicture(), 1, 1);
  ASSERT_TRUE(InstallResidentManager());
  launcher::StartAnimation();
  EXPECT_EQ(Cell(46, 16).attr, kWaitingColour);
  // Each cell is dim for one tick and bright for the next, so the spot moves on every two ticks;
  // 1.5 ticks puts the time just past the first tick.
  fake.Advance(1.5 / platform::kTicksPerSecond);  // one tick: the first cell goes dim
  EXPECT_EQ(Cell(46, 16).attr, launcher::kDimColour);
  fake.Advance(1.0 / platform::kTicksPerSecond);  // bright again, the spot moves on
  EXPECT_EQ(Cell(46, 16).attr, kWaitingColour);
  fake.Advance(1.0 / platform::kTicksPerSecond);
  EXPECT_EQ(Cell(47, 16).attr, launcher::kDimColour);
  // 21 cells of two ticks each take the spot to the second line.
  fake.Advance(40.0 / platform::kTicksPerSecond);
  // After 43.5 ticks in all, the spot has passed 21 cells of two ticks each and sits at row 17,
  // column 46.
  EXPECT_EQ(launcher::animation.Row, 17);
  EXPECT_EQ(launcher::animation.Column, 46);

  platform::ResidentRecord* record = FindResident(kLauncherName);
  ASSERT_NE(record, nullptr);
  InterruptFrame frame;
  // Calling the launcher's procedure frees the timer-tick slot, after which five seconds pass with
  // the screen unchanged.
  ChainInterrupt(frame, record->Procedure);
  EXPECT_FALSE(state.Hooks[kTimerTickSlot].inUse);
  std::vector<platform::Cell> before = Snapshot();
  fake.Advance(5.0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ResidentTest, TheHandOverAsksForTheKeyInTheWaitingBox) {
  ui::CopyCells(launcher::TitlePicture(), 1, 1);
  ASSERT_TRUE(InstallResidentManager());
  launcher::StartAnimation();
  // A fresh settings state with PhoneNotSet set is the case checked here.
  settings::state = settings::State{};
  settings::state.PhoneNotSet = true;
  fake.Then([&] {
    EXPECT_FALSE(fake.ScreenContains("Please wait"));
    EXPECT_FALSE(fake.ScreenContains("loading"));
    EXPECT_TRUE(fake.ScreenContains("Q  U  I  L  L  O  N"));
    EXPECT_EQ(Row(16).substr(45, 21), "The program is ready.");
    EXPECT_EQ(Row(17).substr(45, 21), "   Press any key     ");
    EXPECT_EQ(Cell(49, 17).attr, kWaitingColour);
    EXPECT_EQ(ui::ScreenCursorRow(), 17);
    EXPECT_EQ(ui::ScreenCursorColumn(), 63);
  });
  fake.TypeText("x");
  // ClockStartUp consumes the typed x as the answer to its prompt, so no key is left waiting.
  ClockStartUp();
  EXPECT_FALSE(ui::KeyWaiting());
}

TEST_F(ResidentTest, ClockStackReportGivesTheMeasuredFigure) {
  // The fake reports 139264 as the stack high-water mark. Only /CC on its own produces a report,
  // and adding /NC suppresses it.
  fake.SetStackHighWater(139264);
  struct Case {
    const char* tail;
    std::string report;
  };
  for (const Case& c :
       {Case{"", ""}, Case{" /NC /CC", ""},
        Case{" /CC",
             "Clock stack size = 139264 (the clock ticks on the main stack; this is its "
             "high-water mark)\n"}}) {
    SCOPED_TRACE(c.tail);
    settings::state = settings::State{};
    settings::state.CommandTail = settings::MakeCommandTail(c.tail);
    ClockStartUp();
    EXPECT_EQ(ClockStackReport(), c.report);
  }
}

}  // namespace
}  // namespace quillon::util

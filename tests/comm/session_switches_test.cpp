/*
 * Runs command-line tails through ApplySessionSwitches after a fresh InitialiseSession and checks
 * the three session fields each case sets; the line-feed switch is tested on its own.
 */
#include "comm/session_switches.h"

#include <gtest/gtest.h>

#include "comm/session_state.h"

namespace quillon::comm {
namespace {

struct SwitchCase {
  const char* tail;
  bool resetAtStartOnly;
  int charDelay;
  int logonScript;
};

class SessionSwitchesTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(SessionSwitchesTest, ReadsTheSwitches) {
  InitialiseSession();
  ApplySessionSwitches(GetParam().tail);
  EXPECT_EQ(session.ResetAtStartOnly, GetParam().resetAtStartOnly);
  EXPECT_EQ(session.ModemCharDelay, GetParam().charDelay);
  EXPECT_EQ(session.LogonScript, GetParam().logonScript);
}

// A refused value leaves its field at 0: /LS2 and /D300 are refused while /LS7 and /D200 are kept.
// Digits are gathered past blanks and letters, so /D 1x5 gives 15, /D50 /LS3 is refused as a delay
// while LS still takes 3, and an overlong number gives 0.
INSTANTIATE_TEST_SUITE_P(
    Tails, SessionSwitchesTest,
    testing::Values(SwitchCase{"", false, 0, 0}, SwitchCase{" /MR", true, 0, 0},
                    SwitchCase{" /LS7", false, 0, 7}, SwitchCase{" /LS2", false, 0, 0},
                    SwitchCase{" /D300", false, 0, 0}, SwitchCase{" /D200", false, 200, 0},
                    SwitchCase{" /D 1x5 ", false, 15, 0},
                    // The digits of later switches join the number.
                    SwitchCase{" /D50 /LS3", false, 0, 3}, SwitchCase{" /MR/LS", true, 0, 0},
                    SwitchCase{" /D99999999999999999999", false, 0, 0}));

TEST(SessionSwitches, LineFeedSwitch) {
  InitialiseSession();
  ApplySessionSwitches(" /LF");
  EXPECT_TRUE(session.ShowAllLineFeeds);
}

}  // namespace
}  // namespace quillon::comm

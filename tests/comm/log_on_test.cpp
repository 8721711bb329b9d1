#include "comm/log_on.h"

#include "comm/online_fixture.h"
#include "comm/waits.h"

namespace quillon::comm {
namespace {

using LogOnTest = OnlineTest;

TEST_F(LogOnTest, DialsLogsOnReachesThePageAndLogsOff) {
  double start = fake.Now();
  ASSERT_TRUE(GoToPage("400"));
  // "ATZ", one second later CR, 1.5 s later "ATDT5551212", one second later CR.
  ASSERT_EQ(line->DialTimes.size(), 1u);
  EXPECT_NEAR(line->DialTimes[0] - start, 3.5, 0.2);
  EXPECT_TRUE(fake.ScreenContains("ATDT5551212"));
  // Three H 0.2 s apart, then the log-on line, its echo masked.
  ASSERT_EQ(line->Received.substr(0, 3), "HHH");
  EXPECT_NEAR(line->Times[1] - line->Times[0], 0.2, 0.02);
  EXPECT_NEAR(line->Times[2] - line->Times[1], 0.2, 0.02);
  EXPECT_EQ(line->Received.substr(3), "HRQ93861,MOSSFERN,400\r");
  EXPECT_TRUE(fake.ScreenContains("SECRET\xFASECRET\xFASEC,400"));
  EXPECT_FALSE(fake.ScreenContains("MOSSFERN"));
  EXPECT_EQ(session.CurrentLine, "P 400?");
  EXPECT_TRUE(meter.CostMeterOn);
  EXPECT_EQ(Row(25).substr(0, 8), "On  RDY ");

  fake.Advance(60);
  ASSERT_TRUE(LogOff());
  EXPECT_FALSE(CarrierDetect());
  EXPECT_EQ(SentAfter("BYE"), "BYE\r");
  std::string billing = FileText("BILLING.TXT");
  EXPECT_EQ(billing.substr(0, 42), "      Date      Time  Duration      Cost\r\n");
  EXPECT_EQ(billing.size(), 86u);
}

}  // namespace
}  // namespace quillon::comm

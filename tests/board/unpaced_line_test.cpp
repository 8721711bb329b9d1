// The board's pending operations over a cable (a tcp: line) to the service's modem bank, on
// virtual time: the service's answers arrive whole, as fast as it gives them, and each
// listing is still filed under its category and ends at its prompt.
#include <string>
#include <vector>

#include "board/board_call_fixture.h"
#include "board/pending_operations.h"
#include "comm/log_on.h"
#include "comm/waits.h"
#include "core/board_chatter.h"
#include "core/board_store.h"
#include "mail/outgoing_file.h"
#include "support/orviad_cable.h"

namespace quillon::board {
namespace {

namespace dos = platform::dos;
using comm::session;

class UnpacedLineTest : public BoardCallTest {
 protected:
  void SetUp() override {
    BoardCallTest::SetUp();
    ASSERT_TRUE(orviad::PostDailyMessages(service->db(), orviad::CallOptions().today));
    comm::SerialClose();
    testing::WireOrviadCable(*service, {}, line);
    comm::OpenLine();
  }
  orviad::Board Demo() { return orviad::Board(service->db(), "615", "HRQ93861"); }
  void Visit() {
    session.Aborted = false;
    state.LastBoardPage.clear();
    PerformPendingOperations(true);
  }
};

TEST_F(UnpacedLineTest, MarkedTopicsAndMessagesMeanwhileKeepTheirCategoriesWithoutTimeOuts) {
  int meanwhileTopic = 0;
  for (const orviad::BoardTopic& topic : Demo().Topics(1)) {
    if (!topic.closed && orviad::MessagesMeanwhile(topic.messages) == 1) {
      meanwhileTopic = topic.number;
      break;
    }
  }
  ASSERT_NE(meanwhileTopic, 0);
  mail::OutgoingItem reply;
  reply.category = 1;
  reply.topic = static_cast<int16_t>(meanwhileTopic);
  int64_t position = 0;
  ASSERT_EQ(mail::AppendItem(reply, "Over the cable.\r\n", mail::OutgoingItemsFile(), position),
            mail::AppendResult::Appended);
  const std::vector<TopicMarkRecord> marks = {
      {1, 0, 0, ""}, {1, 4, 3, "LAST"}, {3, 0, 0, ""}, {3, 1, 3, "LAST"}};
  ASSERT_EQ(dos::WriteWholeFile(TopicMarkFileName(), EncodeTopicMarks(marks)), dos::kOk);

  const double start = fake.Now();
  Visit();
  ASSERT_FALSE(session.Aborted);
  // No capture waited for the time-out: the whole visit, dialling included, is quick.
  EXPECT_LT(fake.Now() - start, settings::Config.TimeoutSeconds);
  std::vector<std::string> headers = CheckedHeaders();
  ASSERT_EQ(headers.size(), 3u);
  EXPECT_TRUE(headers[0].starts_with("Category 1,  Topic " + std::to_string(meanwhileTopic)))
      << headers[0];
  EXPECT_TRUE(headers[1].starts_with("Category 1,  Topic 4 ")) << headers[1];
  EXPECT_TRUE(headers[2].starts_with("Category 3,  Topic 1 ")) << headers[2];
  EXPECT_FALSE(dos::FileExists(TopicMarkFileName()));
}

// The service hangs up as a listing is asked for: the connection's end of file is the loss of
// the carrier, noticed at once rather than after a time-out, and the topic keeps its mark.
TEST_F(UnpacedLineTest, ALineThatEndsIsNoticedAtOnceAndTheMarkStays) {
  const std::vector<TopicMarkRecord> marks = {{1, 0, 0, ""}, {1, 4, 3, "ALL"}};
  ASSERT_EQ(dos::WriteWholeFile(TopicMarkFileName(), EncodeTopicMarks(marks)), dos::kOk);
  line->OnByte = [this](uint8_t) {
    if (line->Received.ends_with("REA 4 ALL NOR\r")) line->SilentFrom = line->DropAt = fake.Now();
  };
  const double start = fake.Now();
  Visit();
  EXPECT_FALSE(comm::CarrierDetect());
  EXPECT_LT(fake.Now() - start, 15.0);
  EXPECT_EQ(session.CurrentLine, "1 ?REA 4 ALL NOR");
  EXPECT_EQ(DecodeTopicMarks(FileText(TopicMarkFileName())), marks);
  // A command on the lost call, its wait begun after the loss, gives up at once too.
  const double later = fake.Now();
  EXPECT_FALSE(comm::SendCommand("SET 2"));
  EXPECT_LT(fake.Now() - later, 1.0);
}

}  // namespace
}  // namespace quillon::board

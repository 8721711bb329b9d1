// Prepared text typed into the line editor of the in-process service, on virtual time: what
// the service stores is exactly what was written, markers, blank lines and paragraphs
// included; a stalled line abandons the text instead of saving it cut short.
#include "comm/text_sender.h"

#include <string>

#include "comm/online_fixture.h"
#include "comm/waits.h"
#include "core/board_store.h"

namespace quillon::comm {
namespace {

namespace dos = platform::dos;

constexpr int kCategory = 1;

class TextSenderTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    InitialiseTextSender();
    ASSERT_TRUE(GoToPage("615;1"));
  }
  void TearDown() override {
    item.Close();
    InitialiseTextSender();
    OnlineTest::TearDown();
  }
  orviad::Board Demo() { return orviad::Board(service->db(), "615", "HRQ93861"); }
  // An open topic of category 1.
  int OpenTopic() {
    for (const orviad::BoardTopic& topic : Demo().Topics(kCategory)) {
      if (!topic.closed) return topic.number;
    }
    ADD_FAILURE() << "no open topic";
    return 0;
  }
  // The item's text in ITEM.TXT, opened at its start.
  void Item(const std::string& bytes) {
    item.Close();
    ASSERT_EQ(dos::WriteWholeFile("ITEM.TXT", bytes), dos::kOk);
    ASSERT_EQ(item.Open("ITEM.TXT", dos::DosFile::Access::Read), dos::kOk);
  }
  // At the line editor of a reply to the topic.
  void StartReply(int topic) {
    SendLine("REP " + std::to_string(topic));
    ASSERT_TRUE(WaitForPromptWith('>'));
  }

  dos::DosFile item;
};

TEST_F(TextSenderTest, ABlockIsStoredExactlyAsWritten) {
  // A paragraph after a written line starts with a blank; after a blank line, or before a line
  // that starts with a blank or "*", it does not. Trailing blanks go, an empty line and a line
  // of blanks become one blank.
  Item(
      "\x14\r\nFirst line   \r\nsecond line\r\n\x14\r\nNew paragraph\r\n\r\n   \r\n"
      "\x14\r\nAfter a blank\r\n\x14\r\n  indented already\r\n\x14\r\n*starred\r\n");
  ASSERT_EQ(dos::OpenForAppend(textSender.OutputArchiveFile, "OUTPUT.TXT"), dos::kOk);
  textSender.OutputArchiveOpen = true;
  int topic = OpenTopic();
  StartReply(topic);

  ASSERT_TRUE(SendTextBlock(item, 0));
  EXPECT_FALSE(textSender.TextBlank);
  ASSERT_TRUE(SendCommand("*S"));

  const std::string body =
      "First line\nsecond line\n New paragraph\n \n \nAfter a blank\n  indented already\n"
      "*starred";
  EXPECT_EQ(Demo().LastMessage(kCategory, topic)->body, body);
  textSender.OutputArchiveFile.Close();
  EXPECT_EQ(FileText("OUTPUT.TXT"),
            "First line\r\nsecond line\r\nNew paragraph\r\n \r\n \r\nAfter a blank\r\n"
            "  indented already\r\n*starred\r\n");
}

TEST_F(TextSenderTest, AnEmptyTextSendsOnlyTheEndAndStaysBlank) {
  int topic = OpenTopic();
  StartReply(topic);
  Item("\x04\r\n");
  size_t before = line->Received.size();
  ASSERT_TRUE(SendTextBlock(item, 0));
  EXPECT_TRUE(textSender.TextBlank);
  EXPECT_EQ(line->Received.substr(before), "*B\r\x03\r\r");
  ASSERT_TRUE(SendCommand("*X"));
}

TEST_F(TextSenderTest, AStalledLineAbandonsTheTextInsteadOfSavingItCutShort) {
  int topic = OpenTopic();
  size_t messages = Demo().Messages(kCategory, topic).size();
  StartReply(topic);
  Item("one\r\ntwo\r\nthree\r\nfour\r\n");
  // The service takes the second line but answers nothing more.
  int lineEnds = 0;
  line->OnByte = [this, &lineEnds](uint8_t byte) {
    if (byte == '\r' && ++lineEnds == 3) line->SilentFrom = fake.Now();
  };
  EXPECT_FALSE(SendTextBlock(item, 0));
  EXPECT_FALSE(session.Aborted);
  std::string sent = SentAfter("*B\r");
  EXPECT_EQ(sent.find("three"), std::string::npos) << sent;
  EXPECT_NE(sent.find("*X\r"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("*S"), std::string::npos) << sent;
  line->OnByte = nullptr;
  EXPECT_EQ(Demo().Messages(kCategory, topic).size(), messages);
}

// A new topic's header goes line by line, a group of up to three; the first message follows
// the Ctrl-D line, whatever the header's length.
TEST_F(TextSenderTest, AHeaderGroupLeavesTheFileAtTheFirstMessage) {
  struct Case {
    const char* name;
    std::string header;  // in the file form
    std::string stored;  // as the service keeps it
    std::string sent;    // what went out after the title, up to the first message
  };
  const Case cases[] = {
      {"one line", "\x14\r\nOnly header\r\n", "Only header", "Only header\r*S\r"},
      {"three lines", "\x14\r\nH1\r\nH2\r\nH3\r\n", "H1\nH2\nH3", "H1\rH2\rH3\r"},
      {"five lines", "\x14\r\nH1\r\nH2\r\nH3\r\nH4\r\nH5\r\n", "H1\nH2\nH3", "H1\rH2\rH3\r"},
  };
  int started = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item(c.header + "\x14\r\n\x04\r\n\x14\r\nThe first message.\r\nIts second line.\r\n");
    ASSERT_TRUE(SendCommand("STA"));
    std::string title = std::string("Header of ") + c.name;
    ASSERT_TRUE(SendCommandWithPrompt(title, '>'));
    size_t before = line->Received.size();
    ASSERT_TRUE(SendTextLines(item, 0, 3));
    EXPECT_EQ(line->Received.substr(before), c.sent);
    ASSERT_TRUE(SendCommandWithPrompt("Y", '>'));
    ASSERT_TRUE(SendTextBlock(item, 0));
    ASSERT_TRUE(SendCommand("*S"));
    ++started;

    std::vector<orviad::BoardTopic> topics = Demo().Topics(kCategory);
    ASSERT_FALSE(topics.empty());
    const orviad::BoardTopic& topic = topics.back();
    EXPECT_EQ(topic.title, title);
    EXPECT_EQ(topic.header, c.stored);
    EXPECT_EQ(Demo().LastMessage(kCategory, topic.number)->body,
              "The first message.\nIts second line.");
  }
  EXPECT_EQ(started, 3);
}

TEST_F(TextSenderTest, LinesEndWithSaveAndAMissingPromptAbandons) {
  int topic = OpenTopic();
  StartReply(topic);
  Item("\x14\r\nLine by line.\r\n\x14\r\nNext paragraph.\r\n");
  ASSERT_TRUE(SendTextLines(item, 0, 0));
  EXPECT_EQ(Demo().LastMessage(kCategory, topic)->body, "Line by line.\n Next paragraph.");

  size_t messages = Demo().Messages(kCategory, topic).size();
  StartReply(topic);
  Item("one\r\ntwo\r\nthree\r\n");
  line->OnByte = [this](uint8_t byte) {
    if (byte == '\r') line->SilentFrom = fake.Now();
  };
  EXPECT_FALSE(SendTextLines(item, 0, 0));
  std::string sent = SentAfter("one\r");
  EXPECT_EQ(sent, "one\r*X\r");
  line->OnByte = nullptr;
  EXPECT_EQ(Demo().Messages(kCategory, topic).size(), messages);
}

// Esc while a text goes out, as a block or line by line: the sending stops after the line that
// was going, and neither the save nor the abandon command follows; nothing is stored.
class TextSenderEscTest : public TextSenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TextSenderEscTest, StopsTheTextWithoutSavingOrAbandoningIt) {
  const bool block = GetParam();
  int topic = OpenTopic();
  size_t messages = Demo().Messages(kCategory, topic).size();
  StartReply(topic);
  Item("one\r\ntwo\r\nthree\r\nfour\r\n");
  line->OnByte = [this](uint8_t byte) {
    if (byte == 'w') fake.PressKey(27);  // while "two" goes out
  };
  EXPECT_FALSE(block ? SendTextBlock(item, 0) : SendTextLines(item, 0, 0));
  line->OnByte = nullptr;
  EXPECT_TRUE(session.Aborted);
  std::string sent = SentAfter("one\r");
  EXPECT_EQ(sent.find("three"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("*X"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("*S"), std::string::npos) << sent;
  EXPECT_EQ(Demo().Messages(kCategory, topic).size(), messages);
}

INSTANTIATE_TEST_SUITE_P(BlockAndLines, TextSenderEscTest, ::testing::Bool());

}  // namespace
}  // namespace quillon::comm

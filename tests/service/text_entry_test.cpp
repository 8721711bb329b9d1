// Text entry on the service: line by line at ">" prompts ending in "*S" or "*X", and as a
// block after "*B" ending in the break character, as the system types prepared text.
#include <gtest/gtest.h>

#include "core/service.h"
#include "service/call_driver.h"

namespace quillon::orviad {
namespace {

using testing::CallDriver;
using testing::SeedPath;

// Each test starts at the ">" prompt that ENTER gives the seeded account HRQ93861 with page 98.
// The Take after it discards the logon text, so output() then holds only what the test itself
// produces.
class TextEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(line_.LogOn("HRQ93861,MOSSFERN,98", "P 98?"));
    ASSERT_TRUE(line_.Command("ENTER", ">"));
    line_.Take();
  }

  // The Take before LIST discards earlier output, so the returned text is the listing alone, up to
  // and including the next "P 98?" prompt.
  std::string Listed() {
    line_.Take();
    EXPECT_TRUE(line_.Command("LIST", "P 98?"));
    return line_.Take();
  }

  Service service_{":memory:", SeedPath()};
  CallDriver line_{service_};
};

TEST_F(TextEntryTest, LineByLineIsSavedWithStarS) {
  ASSERT_TRUE(line_.Command("Please add a", ">"));
  // A ">" inside a line of text is kept as text and is not taken for a prompt.
  ASSERT_TRUE(line_.Command(" weather page for > sailors.", ">"));
  ASSERT_TRUE(line_.Command("*S", "P 98?"));
  EXPECT_NE(line_.output().find("Suggestion 1 stored."), std::string::npos);
  // Stored lines come back joined by CR LF, with the leading space of the second line kept.
  EXPECT_NE(Listed().find("Please add a\r\n weather page for > sailors.\r\n"), std::string::npos);
}

TEST_F(TextEntryTest, StarXAbandonsTheText) {
  ASSERT_TRUE(line_.Command("Never mind", ">"));
  // The lowercase "*x" abandons the text just as "*X" does.
  ASSERT_TRUE(line_.Command("*x", "P 98?"));
  EXPECT_NE(line_.output().find("Text abandoned."), std::string::npos);
  EXPECT_NE(Listed().find("You have no suggestions"), std::string::npos);
}

TEST_F(TextEntryTest, BlockEndsWithTheBreakCharacterAndEachLineIsAnsweredWithALineFeed) {
  line_.Send("*B\r");
  ASSERT_TRUE(line_.WaitFor("READY"));
  // After READY the service sends a line feed within one second before any text is typed.
  ASSERT_TRUE(line_.WaitFor("\n", 1));
  for (const char* text : {"First line of the block", " ", "Third line"}) {
    std::size_t before = line_.output().size();
    line_.Send(std::string(text) + "\r");
    line_.Run(0.1);
    ASSERT_NE(line_.output().find('\n', before), std::string::npos) << text;
    // Inside a block each line is answered only with a line feed. No ">" prompt may appear after
    // it.
    EXPECT_EQ(line_.output().find('>', before), std::string::npos) << "no prompt inside a block";
  }
  // Ctrl-C ends the block and returns to the ">" prompt, where "*S" still has to save the text.
  line_.Send("\x03\r\r");
  ASSERT_TRUE(line_.WaitForPrompt(">"));
  ASSERT_TRUE(line_.Command("*S", "P 98?"));
  // The line holding only a space is kept as " ", so blank-looking lines inside a block are not
  // dropped.
  EXPECT_NE(Listed().find("First line of the block\r\n \r\nThird line\r\nP 98?"),
            std::string::npos);
}

}  // namespace
}  // namespace quillon::orviad

// A file of 100 MB: opened, and its last line reached with End.
#include <cstdio>
#include <optional>
#include <string>

#include "support/temp_drive.h"
#include "util/reader_fixture.h"

namespace quillon::util {
namespace {

// 100 MiB, counted as 100 shifted left by 20 bits.
constexpr int64_t kLargeSize = 100LL << 20;

// The zero-padded eight-digit number gives every line the same length and lets a test rebuild any
// line from its number.
std::string LargeLine(int64_t n) {
  char text[96];
  std::snprintf(text, sizeof text, "Line %08lld of a large capture, padded out with some text.\r\n",
                static_cast<long long>(n));
  return text;
}

class LargeFileTest : public ReaderTest {
 protected:
  // Written once in a directory of its own, shared by the tests and removed after them.
  static void SetUpTestSuite() {
    // The file is written once per suite, because writing 100 MiB for each test would be slow.
    directory_.emplace("quillon-large");
    std::FILE* file = std::fopen((directory_->Path() / "LARGE.TXT").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::string block;
    // Bytes are written in chunks of just over 1 MiB. written_ grows only when a chunk is written,
    // so the loop stops after the chunk that reaches the size.
    for (lines_ = 1; written_ < kLargeSize; ++lines_) {
      block += LargeLine(lines_);
      if (block.size() > (1 << 20)) {
        std::fwrite(block.data(), 1, block.size(), file);
        written_ += static_cast<int64_t>(block.size());
        block.clear();
      }
    }
    // The for loop increments once more after the last line, so this step makes lines_ the number
    // of the last line written.
    --lines_;
    std::fwrite(block.data(), 1, block.size(), file);
    std::fclose(file);
  }
  static void TearDownTestSuite() { directory_.reset(); }
  void SetUp() override {
    ReaderTest::SetUp();
    // This maps drive D to the suite's directory, so "D:LARGE.TXT" opens the large file.
    fake.SetEnv("QUILLON_DRIVE_D", directory_->Root());
  }
  static std::optional<quillon::testing::TempDirectory> directory_;
  static int64_t lines_;
  static int64_t written_;
};

std::optional<quillon::testing::TempDirectory> LargeFileTest::directory_;
int64_t LargeFileTest::lines_ = 0;
int64_t LargeFileTest::written_ = 0;

TEST_F(LargeFileTest, EndReachesTheLastLine) {
  fake.Then([&] { EXPECT_EQ(WindowRow(1).substr(0, 13), "Line 00000001"); });
  fake.PressScan(platform::scan::kEnd);
  fake.Then([&] {
    // The bottom two rows show the last two lines without their CR LF.
    EXPECT_EQ(WindowRow(19), LargeLine(lines_).substr(0, LargeLine(lines_).size() - 2));
    EXPECT_EQ(WindowRow(18), LargeLine(lines_ - 1).substr(0, LargeLine(lines_).size() - 2));
    EXPECT_EQ(CursorWindowRow(), 19);
  });
  fake.PressScan(platform::scan::kDown);  // nothing below
  fake.PressScan(platform::scan::kUp);
  fake.Then([&] { EXPECT_EQ(CursorWindowRow(), 18); });
  Esc();
  FileReader("D:LARGE.TXT", "");
}

}  // namespace
}  // namespace quillon::util

/*
 * Tests TextFile writing and reading on a fake platform with a temporary drive. Written lines end
 * in CR LF, and reading takes CR, LF or CR LF as a line end. TextFilePosition gives the byte
 * offset of the next read or write, and -1 after a failed open. SeekTextFile works only on a file
 * open for reading. A seek inside the loaded buffer rereads the buffered bytes, while a seek
 * outside it reads from the file again.
 */
#include "ui/text_file.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "support/temp_drive.h"

namespace quillon::ui {
namespace {

using platform::dos::kOk;
using platform::dos::ReadWholeFile;
using platform::dos::WriteWholeFile;

class TextFileTest : public ::testing::Test {
 protected:
  // Each test routes platform calls to its own fake, and TearDown unhooks it so no later test sees
  // a dead pointer.
  void SetUp() override { platform::SetCurrent(&fake_); }
  void TearDown() override { platform::SetCurrent(nullptr); }
  platform::FakePlatform fake_;
  // Members start in declaration order, so fake_ exists before drive_ uses it, and drive_ exists
  // before root_ asks it for the root.
  quillon::testing::TempDrive drive_{fake_, "quillon-text"};
  const std::string root_ = drive_.Root();
};

TEST_F(TextFileTest, LinesEndInCrLfAndAnyLineEndIsRead) {
  TextFile out;
  ASSERT_EQ(out.Create("A.TXT"), kOk);
  EXPECT_EQ(out.WriteLine("one"), kOk);
  // "one\r\n" is 5 bytes, so the position after it is 5.
  EXPECT_EQ(TextFilePosition(out), 5);
  EXPECT_EQ(out.Write("two"), kOk);
  EXPECT_EQ(out.Close(), kOk);
  ASSERT_EQ(out.Append("A.TXT"), kOk);
  // Append starts at the end of "one\r\ntwo", which is 8 bytes, and not at 0.
  EXPECT_EQ(TextFilePosition(out), 8);
  out.Write("\nthree\rfour\r\n\r\n");
  out.Close();
  std::string bytes;
  ASSERT_EQ(ReadWholeFile("A.TXT", bytes), kOk);
  EXPECT_EQ(bytes, "one\r\ntwo\nthree\rfour\r\n\r\n");

  TextFile in;
  ASSERT_EQ(in.OpenRead("A.TXT"), kOk);
  std::string line;
  std::vector<std::string> lines;
  while (in.ReadLine(line)) lines.push_back(line);
  // The lone CR ends "three" and each CR LF ends one line, so "four\r\n\r\n" gives "four" and then
  // one empty line, with nothing after the final line end.
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", ""}));
  EXPECT_EQ(in.Error(), kOk);
  EXPECT_NE(in.OpenRead("MISSING.TXT"), kOk);
  EXPECT_EQ(TextFilePosition(in), -1);
}

TEST_F(TextFileTest, SeekInsideTheBufferRereadsWithoutGoingToTheFile) {
  ASSERT_EQ(WriteWholeFile("B.TXT", "alpha\r\nbeta\r\n"), kOk);
  TextFile in;
  ASSERT_EQ(in.OpenRead("B.TXT"), kOk);
  std::string line;
  ASSERT_TRUE(in.ReadLine(line));
  int32_t second = TextFilePosition(in);
  // "alpha\r\n" is 7 bytes, so the second line starts at 7.
  EXPECT_EQ(second, 7);
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "beta");
  // The file changes behind the reader: a seek inside the buffer still gives the old bytes.
  ASSERT_EQ(WriteWholeFile("B.TXT", "ALPHA\r\nBETA\r\n"), kOk);
  ASSERT_TRUE(SeekTextFile(in, second));
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "beta");
}

TEST_F(TextFileTest, SeekOutsideTheBufferReadsFromTheFile) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "line " + std::to_string(i) + "\r\n";
  // The text is more than twice the buffer, so a seek can land far from the bytes held in the
  // buffer.
  ASSERT_GT(text.size(), 2 * kTextBufferSize);
  ASSERT_EQ(WriteWholeFile("C.TXT", text), kOk);
  TextFile in;
  ASSERT_EQ(in.OpenRead("C.TXT"), kOk);
  std::string line;
  std::vector<int32_t> positions;
  do {
    positions.push_back(TextFilePosition(in));
  } while (in.ReadLine(line));
  // There are 1000 line starts plus the end position recorded before the read that fails.
  ASSERT_EQ(positions.size(), 1001u);
  EXPECT_EQ(positions.back(), static_cast<int32_t>(text.size()));
  for (int i : {999, 0, 512, 3}) {
    ASSERT_TRUE(SeekTextFile(in, positions[i]));
    ASSERT_TRUE(in.ReadLine(line));
    EXPECT_EQ(line, "line " + std::to_string(i));
    // After a seek and one read, the position is the start of the next line, so the seek also
    // resets the position count.
    EXPECT_EQ(TextFilePosition(in), positions[i + 1]);
  }
  TextFile out;
  ASSERT_EQ(out.Create("D.TXT"), kOk);
  EXPECT_FALSE(SeekTextFile(out, 0));  // only files open for reading
  TextFile closed;
  EXPECT_FALSE(SeekTextFile(closed, 0));
}

}  // namespace
}  // namespace quillon::ui

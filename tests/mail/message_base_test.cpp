/*
 * Tests a message base kept as a pair of files. The writer stores lines in a message file, each
 * ended by CR LF, and writes a line index of signed 32-bit little-endian entries: one entry per
 * line, plus an end marker that holds the file's size, with a header's offset stored negated. The
 * reader opens the pair, reaches lines through a moving window of index entries, and marks the
 * base read in byte zero. AppendFile copies one file onto the end of another, creating the
 * destination if needed. Each test runs on a fake platform over a temporary drive.
 */
#include "mail/message_base.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "mail/file_copy.h"
#include "mail/message_base_reader.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_drive.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;

class MessageBaseTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetCurrent(&fake); }
  void TearDown() override {
    // A test may leave a base open, so its files are closed here before the fake platform they
    // were opened through is unset.
    CloseMessageBaseFiles();
    platform::SetCurrent(nullptr);
  }
  std::string FileText(const std::string& name) {
    std::string bytes;
    dos::ReadWholeFile(name, bytes);
    return bytes;
  }
  // A base of `count` lines "line k" (k = 1..count), every tenth a header.
  void WriteBase(int count) {
    MessageBaseWriter writer;
    int step = 0;
    // Open reports a step value through the out-parameter; this helper does not check it.
    ASSERT_EQ(writer.Open("BIG.MSG", "BIG.KEY", step), dos::kOk);
    for (int k = 1; k <= count; ++k) writer.Store("line " + std::to_string(k), k % 10 == 0);
    ASSERT_EQ(writer.Finish(), dos::kOk);
  }

  platform::FakePlatform fake;
  quillon::testing::TempDrive drive{fake, "quillon-base"};
};

TEST_F(MessageBaseTest, EntriesAreSigned32BitLittleEndian) {
  // The low byte comes first: 0x01020304 is written as 04 03 02 01, and -2 in two's complement is
  // FE FF FF FF, which decodes back to -2.
  EXPECT_EQ(EncodeIndexEntry(0x01020304), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(EncodeIndexEntry(-2), std::string("\xFE\xFF\xFF\xFF", 4));
  EXPECT_EQ(DecodeIndexEntry("\xFE\xFF\xFF\xFF"), -2);
}

TEST_F(MessageBaseTest, AHeaderAtOffsetZeroIsStoredAsZero) {
  MessageBaseWriter writer;
  int step = 0;
  ASSERT_EQ(writer.Open("A.MSG", "A.KEY", step), dos::kOk);
  EXPECT_EQ(step, kCreateStep);
  writer.Store("Topic 1", true);
  writer.Store("", false);
  writer.Store("Topic 2", true);
  ASSERT_EQ(writer.Finish(), dos::kOk);
  EXPECT_EQ(FileText("A.MSG"), "Topic 1\r\n\r\nTopic 2\r\n");
  // Offsets: "Topic 1" starts at 0, the empty line at 7 + 2 = 9, and "Topic 2" at 9 + 0 + 2 = 11,
  // so the end marker is 11 + 7 + 2 = 20. A header at 0 cannot be negated, so its entry is 0; the
  // header at 11 is stored as -11. StoredHeaders still counts both.
  EXPECT_EQ(FileText("A.KEY"), EncodeIndexEntry(0) + EncodeIndexEntry(9) + EncodeIndexEntry(-11) +
                                   EncodeIndexEntry(20));
  EXPECT_EQ(writer.StoredHeaders(), 2);
}

TEST_F(MessageBaseTest, TheReaderReachesEveryLineThroughAMovingWindow) {
  WriteBase(6000);
  ASSERT_TRUE(OpenMessageBaseFiles("BIG.MSG", "BIG.KEY"));
  // 6000 lines give 6001 entries, because the end marker is one of them.
  EXPECT_EQ(base.IndexEntryCount, 6001);
  EXPECT_EQ(base.IndexWindowBase, 0);
  EXPECT_EQ(MessageLine(1), "line 1");
  EXPECT_LT(IndexEntry(10), 0);
  // Far ahead: the window is centred on the entry; at the end it holds the last 2500.
  EXPECT_EQ(MessageLine(4000), "line 4000");
  // The window holds 2500 entries. Reaching entry 4000 moves its start to 4000 - 1250, which puts
  // the entry in the middle.
  EXPECT_EQ(base.IndexWindowBase, 4000 - 1250);
  EXPECT_EQ(MessageLine(6000), "line 6000");
  // Centring entry 6000 would run past entry 6001, so the window is pinned to the last 2500
  // entries and starts at 6001 - 2500.
  EXPECT_EQ(base.IndexWindowBase, 6001 - 2500);
  EXPECT_EQ(IndexEntry(6001), static_cast<int32_t>(FileText("BIG.MSG").size()));
  EXPECT_EQ(MessageLine(2), "line 2");
  EXPECT_EQ(base.IndexWindowBase, 0);
  // Outside the index: nothing.
  EXPECT_EQ(IndexEntry(0), 0);
  // Entries are numbered from 1, so both entry 0 and any entry past the end marker read as 0.
  EXPECT_EQ(IndexEntry(6002), 0);
  EXPECT_EQ(MessageLine(6001), "");
}

TEST_F(MessageBaseTest, LongLinesAreReadTo255CharactersAndEmptyLinesAsNothing) {
  MessageBaseWriter writer;
  int step = 0;
  ASSERT_EQ(writer.Open("L.MSG", "L.KEY", step), dos::kOk);
  writer.Store("Category 12,  " + std::string(255, 'x'), true);
  writer.Store("", false);
  writer.Finish();
  ASSERT_TRUE(OpenMessageBaseFiles("L.MSG", "L.KEY"));
  // Lines are read to 255 characters: the 14-character "Category 12,  " plus 241 x's makes 255.
  EXPECT_EQ(MessageLine(1), "Category 12,  " + std::string(241, 'x'));
  EXPECT_EQ(MessageLine(2), "");
}

TEST_F(MessageBaseTest, TheReadMarkIsByteZero) {
  WriteBase(3);
  ASSERT_TRUE(OpenMessageBaseFiles("BIG.MSG", "BIG.KEY"));
  EXPECT_FALSE(IsMarkedRead());
  MarkRead();
  EXPECT_TRUE(IsMarkedRead());
  CloseMessageBaseFiles();
  // The mark is checked in the file after closing, as the first byte of BIG.MSG.
  EXPECT_EQ(static_cast<uint8_t>(FileText("BIG.MSG")[0]), kReadMark);
  EXPECT_FALSE(OpenMessageBaseFiles("NONE.MSG", "NONE.KEY"));
}

TEST_F(MessageBaseTest, AppendFileCopiesToTheEndOrCreates) {
  ASSERT_EQ(dos::WriteWholeFile("NEW.MSG", std::string(100000, 'm')), dos::kOk);
  // The first call creates INPUT.TXT from NEW.MSG. The second appends the rewritten NEW.MSG after
  // what is already there.
  EXPECT_TRUE(AppendFile("NEW.MSG", "INPUT.TXT"));
  EXPECT_EQ(FileText("INPUT.TXT"), std::string(100000, 'm'));
  ASSERT_EQ(dos::WriteWholeFile("NEW.MSG", "second\r\n"), dos::kOk);
  EXPECT_TRUE(AppendFile("NEW.MSG", "INPUT.TXT"));
  EXPECT_EQ(FileText("INPUT.TXT"), std::string(100000, 'm') + "second\r\n");
  // Nothing happens without a destination or a source, and that is no success.
  EXPECT_FALSE(AppendFile("NEW.MSG", ""));
  EXPECT_FALSE(AppendFile("MISSING.MSG", "OTHER.TXT"));
  EXPECT_FALSE(dos::FileExists("OTHER.TXT"));
  EXPECT_TRUE(FileExists("NEW.MSG"));
  EXPECT_FALSE(FileExists("MISSING.MSG"));
}

TEST_F(MessageBaseTest, AnAppendThatCannotBeWrittenReportsIt) {
  ASSERT_EQ(dos::WriteWholeFile("NEW.MSG", "messages\r\n"), dos::kOk);
  // A full disk.
  std::filesystem::create_symlink("/dev/full", std::string(drive.Root()) + "/FULL.TXT");
  EXPECT_FALSE(AppendFile("NEW.MSG", "FULL.TXT"));
  // A destination that cannot be opened or created.
  std::filesystem::create_directory(std::string(drive.Root()) + "/INPUT.TXT");
  EXPECT_FALSE(AppendFile("NEW.MSG", "INPUT.TXT"));
}

}  // namespace
}  // namespace quillon::mail

/*
 * Tests ScanMessageBase and BoundsOfMessage. ScanMessageBase reads an open base's index and lines
 * and builds a layout of the line count, the header lines and a Disagrees flag for a reader mode;
 * BoundsOfMessage gives each message's bounds from that layout. Bases are built with Expected from
 * kBoardBase, kMailBase and kLibraryBase, written to T.MSG and T.KEY, and opened before each scan.
 * Damaged pairs must set Disagrees and keep only the messages that lie whole inside both files.
 * HeaderTopicNumbers is tested on its own against board header lines.
 */
#include "mail/message_layout.h"

#include <gtest/gtest.h>

#include "mail/message_base_reader.h"
#include "mail/reader_bases.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_drive.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;

class MessageLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetCurrent(&fake); }
  void TearDown() override {
    CloseMessageBaseFiles();
    platform::SetCurrent(nullptr);
  }
  // Opens the pair of message and index bytes and lays it out.
  MessageLayout Open(ReaderMode mode, const ExpectedBase& files) {
    EXPECT_EQ(dos::WriteWholeFile("T.MSG", files.message), dos::kOk);
    EXPECT_EQ(dos::WriteWholeFile("T.KEY", files.index), dos::kOk);
    EXPECT_TRUE(OpenMessageBaseFiles("T.MSG", "T.KEY"));
    MessageLayout layout;
    EXPECT_EQ(ScanMessageBase(mode, layout), dos::kOk);
    return layout;
  }
  // Collects the end of each message, numbered from 1 to MessageCount(), so that one vector
  // comparison checks them all.
  std::vector<int32_t> Ends(ReaderMode mode, const MessageLayout& layout) {
    std::vector<int32_t> ends;
    for (int32_t j = 1; j <= layout.MessageCount(); ++j)
      ends.push_back(BoundsOfMessage(mode, layout, j).e);
    return ends;
  }
  platform::FakePlatform fake;
  quillon::testing::TempDrive drive{fake, "quillon-layout"};
};

TEST_F(MessageLayoutTest, AMessageEndsAtTheNextMessagesHeaderBlock) {
  // A board message ends at either separator, or at the category heading above it; the last one
  // ends with the file, its last line included.
  MessageLayout board = Open(ReaderMode::BulletinBoard, Expected(kBoardBase));
  EXPECT_FALSE(board.Disagrees);
  EXPECT_EQ(board.LineCount, 21);
  EXPECT_EQ(board.Headers, (std::vector<int32_t>{4, 11, 17}));
  EXPECT_EQ(Ends(ReaderMode::BulletinBoard, board), (std::vector<int32_t>{10, 15, 22}));
  MessageBounds first = BoundsOfMessage(ReaderMode::BulletinBoard, board, 1);
  EXPECT_EQ(first.h, 4);
  EXPECT_EQ(first.f, 4);

  MessageLayout mail = Open(ReaderMode::Mail, Expected(kMailBase));
  EXPECT_EQ(mail.Headers, (std::vector<int32_t>{2, 8}));
  EXPECT_EQ(Ends(ReaderMode::Mail, mail), (std::vector<int32_t>{7, 13}));

  MessageLayout library = Open(ReaderMode::Library, Expected(kLibraryBase));
  EXPECT_EQ(library.Headers, (std::vector<int32_t>{3, 10}));
  EXPECT_EQ(Ends(ReaderMode::Library, library), (std::vector<int32_t>{8, 15}));
}

TEST_F(MessageLayoutTest, FilesThatDisagreeKeepTheWholeMessages) {
  const ExpectedBase good = Expected(kBoardBase);
  const ExpectedBase mail = Expected(kMailBase);
  // Entry k starts at byte (k - 1) * kIndexEntrySize because entries are numbered from 1.
  auto entryOffset = [](int k) { return static_cast<size_t>(k - 1) * kIndexEntrySize; };
  auto withEntry = [&](int k, int32_t value) {
    ExpectedBase files = good;
    files.index.replace(entryOffset(k), kIndexEntrySize, EncodeIndexEntry(value));
    return files;
  };
  struct Case {
    const char* name;
    ExpectedBase files;
    std::vector<int32_t> headers;
  };
  ExpectedBase cutInLastMessage = good;
  cutInLastMessage.message.resize(cutInLastMessage.message.size() - 5);
  ExpectedBase cutInSecondMessage = good;
  cutInSecondMessage.message.resize(
      static_cast<size_t>(DecodeIndexEntry(&good.index[entryOffset(13)])));
  ExpectedBase indexCut = good;
  indexCut.index.resize(entryOffset(20));
  ExpectedBase halfAnEntry = good;
  // Two bytes short, so the final entry is incomplete.
  halfAnEntry.index.resize(halfAnEntry.index.size() - 2);
  ExpectedBase otherIndex{good.message, mail.index};
  ExpectedBase noIndex{good.message, ""};
  const std::vector<Case> cases = {
      // The message file cut short: the last message is not whole; the second is cut in its
      // middle, so only the first, which its separator closes, is whole.
      {"message file cut in the last message", cutInLastMessage, {4, 11}},
      {"message file cut in the second message", cutInSecondMessage, {4}},
      {"index cut without its end marker", indexCut, {4, 11}},
      {"index with half an entry at its end", halfAnEntry, {4, 11}},
      {"an entry past the end", withEntry(12, 1 << 30), {4}},
      {"an entry that goes back", withEntry(12, 3), {4}},
      // The mail base's index over the board's text: its second line end does not fall on one.
      {"index of another capture", otherIndex, {}},
      {"no index", noIndex, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageLayout layout = Open(ReaderMode::BulletinBoard, c.files);
    EXPECT_TRUE(layout.Disagrees);
    // Header entries are stored negated, so the next check compares the absolute value of the
    // entry after the last kept line with the file's size.
    EXPECT_EQ(layout.Headers, c.headers);
    // Every line kept ends inside the message file.
    EXPECT_LE(std::llabs(int64_t{IndexEntry(layout.LineCount + 1)}),
              static_cast<int64_t>(c.files.message.size()));
    for (int32_t j = 1; j <= layout.MessageCount(); ++j)
      EXPECT_LE(BoundsOfMessage(ReaderMode::BulletinBoard, layout, j).e, layout.LineCount + 1);
  }
}

TEST_F(MessageLayoutTest, AnEmptyBaseHasNoMessage) {
  // An empty pair is a base that agrees with itself and has no message.
  MessageLayout layout = Open(ReaderMode::Mail, ExpectedBase{"", ""});
  EXPECT_FALSE(layout.Disagrees);
  EXPECT_EQ(layout.MessageCount(), 0);
  // Lines with no header, here an echo and "No mail.", give a base of 2 lines and no message.
  layout = Open(ReaderMode::Mail, Expected({{"P 200?REA"}, {"No mail."}}));
  EXPECT_FALSE(layout.Disagrees);
  EXPECT_EQ(layout.LineCount, 2);
  EXPECT_EQ(layout.MessageCount(), 0);
}

TEST(HeaderTopicNumbersTest, CategoryAndTopicOfABoardHeader) {
  struct Case {
    std::string line;
    TopicNumbers numbers;
  };
  const std::vector<Case> cases = {
      {"Category 2,  Topic 1    Collimating", {2, 1}},
      {"Category 31,  Topic 400 x", {31, 400}},
      {"Category 5,  Topic many", {5, 0}},
      {"Topic 1    Collimating", {0, 0}},
      {"Category x,  Topic 1", {0, 0}},
      {"Category 5,  Subject 3", {0, 0}},
      {"Category", {0, 0}},
  };
  // Each case expects the exact form "Category n,  Topic m". A missing or non-numeric category, or
  // a word other than Topic, gives {0, 0}; a topic that is not a number keeps the category and
  // gives topic 0.
  for (const Case& c : cases) EXPECT_EQ(HeaderTopicNumbers(c.line), c.numbers) << c.line;
}

}  // namespace
}  // namespace quillon::mail

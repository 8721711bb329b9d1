/*
 * Tests loading and saving editor texts on a temporary drive of the fake platform. LoadText turns
 * a file's lines into paragraph-start and continuation lines, where a line holding only \x14 makes
 * the next line start a paragraph. SaveText writes the text back, optionally appended and without
 * markers. SplitText and JoinText cut a text at a \x04 line into head and body and put them
 * together again. The fixture installs the fake before InitialiseEditor and removes it in
 * TearDown, so no test leaves it current.
 */
#include "editor/editor_file.h"

#include <gtest/gtest.h>

#include "editor/editor_fixture.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_drive.h"

namespace quillon::editor::testing {
namespace {

namespace dos = platform::dos;

class EditorFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before InitialiseEditor, so the editor's setup and the dos:: calls in the tests
    // run against the fake.
    platform::SetCurrent(&fake_);
    InitialiseEditor();
  }
  void TearDown() override { platform::SetCurrent(nullptr); }
  std::string Read(const std::string& name) {
    std::string bytes;
    // The status is ignored; callers compare the returned bytes.
    dos::ReadWholeFile(name, bytes);
    return bytes;
  }
  platform::FakePlatform fake_;
  // Declared after fake_ because members are built in declaration order, and the drive needs the
  // fake already built.
  quillon::testing::TempDrive drive_{fake_, "quillon-editor"};
  EditorText text_;
};

TEST_F(EditorFile, SavedTextsLoadBackAndSaveAgainByteForByte) {
  const std::string files[] = {
      "\x14\r\nDear all, \r\nthis wraps.\r\n\x14\r\n\r\n\x14\r\n\tIndented line\r\n",
      "\x14\r\nTopic header\r\n\x14\r\n\x04\r\n\x14\r\nFirst message\r\ncontinued\r\n",
      "\x14\r\n\r\n",
  };
  for (const std::string& bytes : files) {
    ASSERT_EQ(dos::WriteWholeFile("IN.TXT", bytes), dos::kOk);
    LoadText(text_, "IN.TXT");
    // The two false flags save without appending and with the paragraph markers, which is why the
    // output can equal the input byte for byte.
    ASSERT_TRUE(SaveText(text_, "OUT.TXT", false, false));
    EXPECT_EQ(Read("OUT.TXT"), bytes);
    // Each loop pass therefore starts its load from an emptied text.
    EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|"}));  // released
  }
}

TEST_F(EditorFile, LoadingMarksParagraphsAndSavingWritesTheMarkers) {
  ASSERT_EQ(dos::WriteWholeFile("IN.TXT", "one\r\ntwo\r\n\x14\r\nthree\r\n"), dos::kOk);
  LoadText(text_, "IN.TXT");
  // The first line starts a paragraph without a marker, "two" continues it, and the \x14 line
  // makes "three" start a new one.
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|one", "two", "|three"}));
  SaveText(text_, "OUT.TXT", false, false);
  // A marker is written before every paragraph start, the first one included, so the output gains
  // a leading \x14 line that the input lacked.
  EXPECT_EQ(Read("OUT.TXT"), "\x14\r\none\r\ntwo\r\n\x14\r\nthree\r\n");

  LoadText(text_, "IN.TXT");
  SaveText(text_, "OUT.TXT", true, true);  // appended, without markers
  // The second save goes after the first file's bytes and drops the \x14 lines.
  EXPECT_EQ(Read("OUT.TXT"), "\x14\r\none\r\ntwo\r\n\x14\r\nthree\r\none\r\ntwo\r\nthree\r\n");

  editorState.HardLineBreaks = true;  // every line its own paragraph
  LoadText(text_, "IN.TXT");
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|one", "|two", "|three"}));
}

TEST_F(EditorFile, AStretchOfAFileLoadsOnlyItsLines) {
  const std::string head = "RECORD--";
  const std::string item = "\x14\r\nfirst\r\nsecond\r\n";
  ASSERT_EQ(dos::WriteWholeFile("ITEMS.REP", head + item + "NEXT RECORD"), dos::kOk);
  // The range runs from offset 8 to 26 (8 plus 3, 7 and 8 for the item's three lines), so neither
  // the head nor the next record is read.
  LoadText(text_, "ITEMS.REP", head.size(), head.size() + item.size());
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|first", "second"}));
  // The last stretch has no CRLF but still loads as one line, and as the first line loaded it
  // starts a paragraph.
  LoadText(text_, "ITEMS.REP", head.size() + item.size(), 0);  // to the end
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|NEXT RECORD"}));
}

TEST_F(EditorFile, NothingToLoadGivesOneEmptyParagraph) {
  // Set to 7 so the test shows that a load resets the cursor column to 1.
  text_.column = 7;
  LoadText(text_, "");
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|"}));
  EXPECT_EQ(text_.column, 1);
  LoadText(text_, "MISSING.TXT");
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|"}));
  ASSERT_EQ(dos::WriteWholeFile("EMPTY.TXT", ""), dos::kOk);
  LoadText(text_, "EMPTY.TXT");
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|"}));
  EXPECT_TRUE(SaveText(text_, "", false, false));  // nothing written for an empty name
}

TEST_F(EditorFile, ForeignLineEndsAndOverlongLinesLoseNothing) {
  const std::string longLine(100, 'x');
  // A lone LF and a lone CR each end a line. The 100-character line is split into 81 characters
  // plus a continuation line of the remaining 19.
  ASSERT_EQ(dos::WriteWholeFile("UNIX.TXT", "a\nb\r" + longLine + "\r\n"), dos::kOk);
  LoadText(text_, "UNIX.TXT");
  EXPECT_EQ(Lines(text_),
            (std::vector<std::string>{"|a", "b", std::string(81, 'x'), std::string(19, 'x')}));
}

TEST_F(EditorFile, SplitAndJoinATopicHeaderAndItsMessage) {
  SetLines(text_, {"|Header", "|\x04", "|Message", "more"});
  // Set on the full text to show that SplitText copies these window fields into the head.
  text_.top = 4;
  text_.colour = 0x1F;
  EditorText head;
  SplitText(text_, head);
  EXPECT_EQ(Lines(head), (std::vector<std::string>{"|Header"}));
  EXPECT_EQ(head.top, 4);
  EXPECT_EQ(head.colour, 0x1F);
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|Message", "more"}));
  // The cursor is put back on the first remaining line.
  EXPECT_EQ(text_.currentLine, text_.lines.begin());
  JoinText(text_, head);
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|Header", "|\x04", "|Message", "more"}));

  SetLines(text_, {"|Header", "|\x04"});  // nothing after the marker
  SplitText(text_, head);
  // A marker with nothing after it leaves the body as one empty paragraph.
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|"}));

  SetLines(text_, {"|no marker"});
  SplitText(text_, head);
  // Without a marker the head is one empty paragraph and the text stays as it was.
  EXPECT_EQ(Lines(head), (std::vector<std::string>{"|"}));
  EXPECT_EQ(Lines(text_), (std::vector<std::string>{"|no marker"}));

  AppendTextLine(text_, "*ACC,A.B");
  std::string line;
  std::vector<std::string> walked;
  // The walk yields each line's text without its paragraph flag, from the first line on, until
  // NextTextLine returns false.
  BeginTextLines(text_);
  while (NextTextLine(line)) walked.push_back(line);
  EXPECT_EQ(walked, (std::vector<std::string>{"no marker", "*ACC,A.B"}));
}

}  // namespace
}  // namespace quillon::editor::testing

/*
 * Checks the per-line word tests: recognising notice lines and taking the sender's name,
 * announcements that set session flags, the block count read from a line's first word, and the
 * name after "File:" reduced to a DOS file name.
 */
#include "comm/line_words.h"

#include <gtest/gtest.h>

#include "comm/session_state.h"

namespace quillon::comm {
namespace {

struct NoticeCase {
  const char* line;
  bool isNotice;
  const char* name;
};

class NoticeTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(NoticeTest, RecognisesNoticeLines) {
  // The name starts as a sentinel, so each rejected line shows that NoticeName leaves it
  // untouched.
  std::string name = "unchanged";
  EXPECT_EQ(NoticeName(GetParam().line, name), GetParam().isNotice) << GetParam().line;
  EXPECT_EQ(name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NoticeTest,
    ::testing::Values(NoticeCase{"[J][1] Notice received.", true, "J"},
                      NoticeCase{"[ABCDEFGHIJKL][42] Notice received.", true, "ABCDEFGHIJKL"},
                      NoticeCase{"[J.DOE][123] Notice received.", true, "J.DOE"},
                      // A name of 13 characters is not a notice.
                      NoticeCase{"[ABCDEFGHIJKLM][42] Notice received.", false, "unchanged"},
                      NoticeCase{"[][42] Notice received.", false, "unchanged"},
                      // The second bracket must be followed by a digit.
                      NoticeCase{"[JOHN][X] Notice received.", false, "unchanged"},
                      NoticeCase{"[JOHN] [1] Notice received.", false, "unchanged"},
                      NoticeCase{"[JOHN][1] Notice received. ", false, "unchanged"},
                      NoticeCase{"[JOHN][1] Message received.", false, "unchanged"},
                      NoticeCase{"[JOHN][1", false, "unchanged"},
                      NoticeCase{"[JOHN][", false, "unchanged"},
                      NoticeCase{" [JOHN][1] Notice received.", false, "unchanged"},
                      NoticeCase{"", false, "unchanged"}));

TEST(LineWords, AnnouncementsSetTheirFlags) {
  InitialiseSession();
  // The second argument is the line's first word, as FirstWord would give it.
  TestLineWords("You have mail WAITING", "You");
  EXPECT_FALSE(session.MailWaiting);
  // The word "WAITING" alone does not set the flag; "LETTER WAITING" does.
  TestLineWords("1 LETTER WAITING for you", "1");
  EXPECT_TRUE(session.MailWaiting);

  TestLineWords("This is PRIME TIME.", "This");
  EXPECT_TRUE(session.PrimeTimeCall);
  TestLineWords("File is 7 Bit Text.", "File");
  EXPECT_TRUE(session.SevenBitTextSeen);
}

TEST(LineWords, BlockCountComesFromTheFirstWord) {
  InitialiseSession();
  TestLineWords("37 XMODEM Blocks to send", "37");
  EXPECT_EQ(session.ExpectedBlocks, 37);
  TestLineWords("12 Packets", "12");
  EXPECT_EQ(session.ExpectedBlocks, 12);
  // A first word that is not a number gives -1.
  TestLineWords("About 37 XMODEM Blocks", "About");
  EXPECT_EQ(session.ExpectedBlocks, -1);
  // Eleven digits are too large, so the count is -1.
  TestLineWords("99999999999 Packets", "99999999999");
  EXPECT_EQ(session.ExpectedBlocks, -1);
  // Lines without the words leave the count alone.
  session.ExpectedBlocks = 5;
  // Neither "XMODEM Blocks" nor "Packets" appears in this lowercase text, so the count stays at 5.
  TestLineWords("12 blocks", "12");
  EXPECT_EQ(session.ExpectedBlocks, 5);
}

TEST(LineWords, TheAnnouncedFileNameIsAPlainDosName) {
  struct Case {
    const char* line;
    const char* name;
  };
  for (Case c :
       {Case{"File: WELCOME.TXT, 84 bytes", "WELCOME.TXT"}, Case{"File: notes.txt", "NOTES.TXT"},
        Case{"File: ..\\..\\AUTOEXEC.BAT, 12 bytes", "AUTOEXEC.BAT"},
        Case{"File: C:/DOS/LONGFILENAME.TEXT", "LONGFLNM.TXT"}, Case{"File: ..., 3 bytes", ""},
        Case{"File:", ""}}) {
    SCOPED_TRACE(c.line);
    InitialiseSession();
    session.AnnouncedFile = "EARLIER.TXT";
    TestLineWords(c.line, FirstWord(c.line));
    // A bare "File:" announces nothing, so the earlier name survives.
    EXPECT_EQ(session.AnnouncedFile, std::string(c.line) == "File:" ? "EARLIER.TXT" : c.name);
  }
  // Only at the start of a line.
  InitialiseSession();
  TestLineWords("The File: X.TXT", "The");
  // No name was taken, so AnnouncedFile stays empty.
  EXPECT_EQ(session.AnnouncedFile, "");
}

TEST(LineWords, FirstWordSkipsLeadingBlanks) {
  EXPECT_EQ(FirstWord("  42 XMODEM Blocks"), "42");
  EXPECT_EQ(FirstWord("word"), "word");
  EXPECT_EQ(FirstWord("   "), "");
  EXPECT_EQ(BlockCount(""), -1);
  EXPECT_EQ(BlockCount("-"), -1);
  // An empty word, a lone minus sign and trailing letters all give -1.
  EXPECT_EQ(BlockCount("12x"), -1);
}

}  // namespace
}  // namespace quillon::comm

#include "mail/capture_engine.h"

#include <filesystem>

#include "board/topic_list.h"
#include "mail/message_base_fixture.h"
#include "platform/dos_files.h"

namespace quillon::mail {
namespace {

// Two categories, two topics, a reply after the dashed separator, blank lines, a prompt
// character inside a message.
const std::string kBoardBody =
    "BRO NOR\r\n"
    "Category 2 Telescopes and Equipment\r\n"
    " ************\r\n"
    "Topic 1    Collimating a Newtonian\r\n"
    "Sub: Collimating a Newtonian\r\n"
    "Message 4   911203 08:02\r\n"
    "KPL20417 [Ada Whitcombe]\r\n"
    "\r\n"
    "Why not a laser?  It is quick.\r\n"
    " ------------\r\n"
    "Topic 1    Collimating a Newtonian\r\n"
    "Message 5   911204 19:40\r\n"
    "Category 3 Star Parties  \r\n"
    " ************\r\n"
    "Topic 12   Autumn star party\r\n"
    "Sub: Autumn star party at Hollins Farm\r\n"
    "See you there.\r\n";
const std::string kBoardListing = kBoardBody + "1 ?";

const std::vector<BaseLine> kBoardLines = {
    {"1 ?BRO NOR"},
    {"Category 2 Telescopes and Equipment"},
    {" ************"},
    {"Category 2,  Topic 1    Collimating a Newtonian", true},
    {"Sub: Collimating a Newtonian"},
    {"Message 4   911203 08:02"},
    {"KPL20417 [Ada Whitcombe]"},
    {""},
    {"Why not a laser?  It is quick."},
    {" ------------"},
    {"Category 2,  Topic 1    Collimating a Newtonian", true},
    {"Message 5   911204 19:40"},
    {"Category 3 Star Parties  "},
    {" ************"},
    {"Category 3,  Topic 12   Autumn star party", true},
    {"Sub: Autumn star party at Hollins Farm"},
    {"See you there."},
};

TEST_F(CaptureTest, ABoardListingIsStoredLineByLineWithItsHeadersIndexed) {
  EXPECT_TRUE(CaptureBoard(kBoardListing));
  ExpectBase(Expected(kBoardLines));
  EXPECT_TRUE(state.MessagesCaptured);
  EXPECT_EQ(comm::session.CurrentLine, "1 ?");
  EXPECT_EQ(board::topics.CategoryNames[2], "Telescopes and Equipment");
  EXPECT_EQ(board::topics.CategoryNames[3], "Star Parties");
  // Without the switch the "Sub:" lines leave the topic list alone.
  EXPECT_FALSE(platform::dos::FileExists("PCPROG.TOP"));
  EXPECT_FALSE(board::topics.TopicListLoaded);
}

TEST_F(CaptureTest, AnUnreadBaseIsAppendedToAndAReadOneStartsAfresh) {
  ASSERT_TRUE(CaptureBoard(kBoardListing));
  ExpectedBase first = Expected(kBoardLines);
  const std::vector<BaseLine> more = {
      {"1 ?BRO NOR"}, {" ************"}, {"Topic 7 without a category heading", true}, {"Hello."}};
  ASSERT_TRUE(
      CaptureBoard("BRO NOR\r\n ************\r\nTopic 7 without a category heading\r\n"
                   "Hello.\r\n1 ?"));
  // One end marker: the first new entry took the place of the old one.
  ExpectBase(Expected(more, first));

  // The reader's mark in byte 0 makes the next capture replace both files.
  std::string marked = FileText("PCPROG.MSG");
  marked[0] = static_cast<char>(kReadMark);
  ASSERT_EQ(platform::dos::WriteWholeFile("PCPROG.MSG", marked), platform::dos::kOk);
  ASSERT_TRUE(CaptureBoard("BRO NOR\r\nNo new messages.\r\n1 ?"));
  ExpectBase(Expected({{"1 ?BRO NOR"}, {"No new messages."}}));
  EXPECT_FALSE(state.MessagesCaptured);
}

TEST_F(CaptureTest, CategoryHeadingsOutsideTheBoardChangeNothing) {
  ASSERT_TRUE(
      CaptureBoard("Category 0 Nothing\r\nCategory 31 Too far\r\nCategory x Words\r\n"
                   "Category\r\n ************\r\nTopic 4  Plain\r\nCategory 300 Wraps\r\n"
                   " ************\r\nTopic 5  Still plain\r\n1 ?"));
  std::string text = FileText("PCPROG.MSG");
  EXPECT_NE(text.find("\r\nTopic 4  Plain\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nTopic 5  Still plain\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Category 4"), std::string::npos);
  for (const std::string& name : board::topics.CategoryNames) EXPECT_EQ(name, "");
}

TEST_F(CaptureTest, MailMarksTheFirstItemAndLaterOnesAfterTheEndLine) {
  Receive(
      "REA\r\nItem 1021 from ADA\r\nThis letter has a file attached.\r\nText\r\n=END=\r\n"
      "Item 1022\r\nThis letter has a file too.\r\nThis letter has a file again.\r\n"
      "See Item 7 below\r\n=END=\r\n\r\nItem 1023456789\r\nThis letter has a file\r\n"
      "P 200?");
  ASSERT_TRUE(
      CaptureMessages("MAIL", ".MSG", ".KEY", kMailHeaderWord, kMailSeparator, "", "P 200?"));
  std::string index = FileText("MAIL.KEY");
  std::vector<int32_t> entries;
  for (size_t at = 0; at + 4 <= index.size(); at += 4)
    entries.push_back(DecodeIndexEntry(&index[at]));
  ASSERT_EQ(entries.size(), 14u);
  std::vector<int> headers;
  for (size_t k = 0; k < entries.size(); ++k) {
    if (entries[k] < 0) headers.push_back(static_cast<int>(k + 1));
  }
  // Item 1021 opens without "=END=" before it; Item 1022 after one; "See Item 7" follows a
  // text line; Item 1023456789 follows "=END=" and a blank line.
  EXPECT_EQ(headers, (std::vector<int>{2, 6, 12}));
  // The letters with files, newest first; the second file line of 1022 adds nothing, and the
  // item number is cut to 7 characters.
  std::vector<std::string> letters;
  for (const FileLetterNode& node : state.FileLetters) letters.push_back(node.itemNumber);
  EXPECT_EQ(letters, (std::vector<std::string>{"1023456", "1022", "1021"}));
}

// The mail reading skips the command's echo, so its capture may begin with the first letter:
// that letter still opens a message, after an empty first line.
TEST_F(CaptureTest, AMailCaptureThatBeginsWithItsFirstLetterCountsThatLetter) {
  comm::session.CurrentLine.clear();
  Receive("Item 0000004\r\nSub: UART notes\r\nText\r\n=END=\r\nItem 0000005\r\nMore\r\nP 200?");
  ASSERT_TRUE(
      CaptureMessages("MAIL", ".MSG", ".KEY", kMailHeaderWord, kMailSeparator, "", "P 200?"));
  ExpectBase(Expected({{""},
                       {"Item 0000004", true},
                       {"Sub: UART notes"},
                       {"Text"},
                       {"=END="},
                       {"Item 0000005", true},
                       {"More"}}),
             "MAIL");
  EXPECT_TRUE(state.MessagesCaptured);
}

TEST_F(CaptureTest, SubjectsUpdateTheTopicListAndKeepWhatTheListKnew) {
  // The list knows (2,1) closed and usually ignored, and (2,5) and (4,1) besides.
  board::CategoryNameTable names;
  names[4] = "Assembler";
  std::vector<board::TopicRecord> known = {{"Old name", 2, 1, 1, board::kUsuallyIgnored},
                                           {"Eyepieces", 2, 5, 0, board::kUsuallyReadNew},
                                           {"Interrupts", 4, 1, 0, board::kNoUsualMark}};
  ASSERT_EQ(board::WriteTopicListFile(board::kTopicListTempFile, "PCPROG.TOP", names, known),
            platform::dos::kOk);
  state.CaptureTopicSubjects = true;
  ASSERT_TRUE(CaptureBoard(
      kBoardBody +
      "Category 2\r\n ************\r\nTopic 1    Collimating\r\nSub: Collimating again\r\n"
      "Category 3\r\nSub: a subject without its topic line\r\n1 ?"));
  board::CategoryNameTable readNames;
  std::vector<board::TopicRecord> records;
  ASSERT_EQ(board::ReadTopicListFile("PCPROG.TOP", readNames, records), platform::dos::kOk);
  EXPECT_EQ(readNames[2], "Telescopes and Equipment");
  EXPECT_EQ(readNames[4], "Assembler");
  // One record per topic, in order; the last subject seen names it; a known topic keeps its
  // closed flag and usual mark.
  EXPECT_EQ(records, (std::vector<board::TopicRecord>{
                         {"Collimating again", 2, 1, 1, board::kUsuallyIgnored},
                         {"Eyepieces", 2, 5, 0, board::kUsuallyReadNew},
                         {"Autumn star party at Hollins Farm", 3, 12, 0, board::kNoUsualMark},
                         {"Interrupts", 4, 1, 0, board::kNoUsualMark}}));
  EXPECT_FALSE(platform::dos::FileExists(board::kTopicListTempFile));
}

TEST_F(CaptureTest, AListThatCouldNotBeReadIsNotWrittenOver) {
  std::filesystem::create_directory(root + "/PCPROG.TOP");
  state.CaptureTopicSubjects = true;
  ASSERT_TRUE(CaptureBoard(kBoardListing));
  EXPECT_TRUE(std::filesystem::is_directory(root + "/PCPROG.TOP"));
  EXPECT_FALSE(platform::dos::FileExists(board::kTopicListTempFile));
}

TEST_F(CaptureTest, ThePromptLineEndsTheCaptureOnlyWhenTheLineStaysQuiet) {
  double start = fake.Now();
  // A prompt character in text followed by a few character times of silence (less than the
  // prompt's quiet, ten of them), then more output; the prompt line itself in the middle of a
  // line.
  Receive("BRO NOR\r\n");
  line.At(start + 0.1, "Is it clear?");
  line.At(start + 0.125, "  Yes.\r\n1 ? was the prompt\r\n");
  line.At(start + 0.7, "1 ?");
  line.At(start + 5.0, "late text\r\n");
  ASSERT_TRUE(CaptureMessages("PCPROG", ".MSG", ".KEY", kTopicHeaderWord, kBoardSeparator,
                              kBoardSeparatorAfterReply, "1 ?"));
  ExpectBase(Expected({{"1 ?BRO NOR"}, {"Is it clear?  Yes."}, {"1 ? was the prompt"}}));
  EXPECT_LT(fake.Now() - start, 1.5);
}

TEST_F(CaptureTest, APromptCharacterFollowedBySilenceEndsTheCapture) {
  double start = fake.Now();
  Receive("BRO NOR\r\n");
  line.At(start + 0.1, "More messages?");
  line.At(start + 3.0, "Y\r\n1 ?");
  ASSERT_TRUE(CaptureMessages("PCPROG", ".MSG", ".KEY", kTopicHeaderWord, kBoardSeparator,
                              kBoardSeparatorAfterReply, "1 ?"));
  ExpectBase(Expected({{"1 ?BRO NOR"}}));
  // The prompt's quiet at 1200 bit/s, not a second.
  EXPECT_LT(fake.Now() - start, 0.25);
}

TEST_F(CaptureTest, TheTimeOutEndsTheCaptureWithAWholeBase) {
  double start = fake.Now();
  Receive("BRO NOR\r\n");
  line.At(start + 0.1, " ************\r\nTopic 3  Half a mess");
  // A listing the time-out cut short is not whole.
  EXPECT_FALSE(CaptureMessages("PCPROG", ".MSG", ".KEY", kTopicHeaderWord, kBoardSeparator,
                               kBoardSeparatorAfterReply, "1 ?"));
  ExpectBase(Expected({{"1 ?BRO NOR"}, {" ************"}}));
  EXPECT_FALSE(state.MessagesCaptured);
  EXPECT_GT(fake.Now() - start, 60.0);
}

TEST_F(CaptureTest, TheTimeOutRecoveryGivesUpOnAServiceThatNeverFallsSilent) {
  double start = fake.Now();
  Receive("BRO NOR\r\n");
  // Quiet past the time-out, then a line every second for ten minutes.
  for (int k = 0; k < 600; ++k) line.At(start + 61 + k, "noise\r\n");
  EXPECT_FALSE(CaptureMessages("PCPROG", ".MSG", ".KEY", kTopicHeaderWord, kBoardSeparator,
                               kBoardSeparatorAfterReply, "1 ?"));
  ExpectBase(Expected({{"1 ?BRO NOR"}}));
  EXPECT_NEAR(fake.Now() - start, 120.0, 3.0);
  EXPECT_FALSE(comm::session.Aborted);
}

TEST_F(CaptureTest, EscEndsTheCapture) {
  Receive("BRO NOR\r\n");
  line.At(fake.Now() + 0.1, "first\r\nsecond");
  fake.PressKey(27, 5.0);
  EXPECT_FALSE(CaptureMessages("PCPROG", ".MSG", ".KEY", kTopicHeaderWord, kBoardSeparator,
                               kBoardSeparatorAfterReply, "1 ?"));
  EXPECT_TRUE(comm::session.Aborted);
  ExpectBase(Expected({{"1 ?BRO NOR"}, {"first"}}));
}

TEST_F(CaptureTest, AFullDiskIsReportedAndTheCaptureReadsOnToThePrompt) {
  std::filesystem::create_symlink("/dev/full", root + "/PCPROG.MSG");
  ASSERT_EQ(platform::dos::WriteWholeFile("PCPROG.KEY", std::string(4, '\0')), platform::dos::kOk);
  EXPECT_FALSE(CaptureBoard(kBoardListing));
  EXPECT_EQ(Row(1).substr(0, 9), "IO:101/4.");
  EXPECT_EQ(fake.BeepCount(), 1);
  EXPECT_EQ(comm::session.CurrentLine, "1 ?");
  EXPECT_FALSE(state.MessagesCaptured);
  // The index holds only its end marker: no entry points at text that is not there.
  EXPECT_EQ(FileText("PCPROG.KEY"), EncodeIndexEntry(0));
}

// A listing that passes the bound on one capture is stored no further, and the capture ends at
// once however long the service would go on; the line is recovered as after a time-out.
TEST_F(CaptureTest, AListingPastItsBoundEndsTheCapture) {
  fake.SetEnv("QUILLON_CAPTURE_MB", "1");
  const double start = fake.Now();
  Receive("BRO NOR\r\n");
  const std::string block = std::string(62, 'x') + "\r\n";  // 64 bytes a line
  std::string piece;
  for (int k = 0; k < 64; ++k) piece += block;  // 4 KB, a hundred times a second
  for (int k = 1; k <= 384; ++k) line.At(start + 0.01 * k, piece);
  EXPECT_FALSE(CaptureMessages("PCPROG", ".MSG", ".KEY", kTopicHeaderWord, kBoardSeparator,
                               kBoardSeparatorAfterReply, "1 ?"));
  const auto size = static_cast<int64_t>(FileText("PCPROG.MSG").size());
  EXPECT_GT(size, 1024 * 1024);
  EXPECT_LE(size, 1024 * 1024 + 64 + 11);
  // The rest is taken in until the line is quiet: two seconds after the service stopped.
  EXPECT_LT(fake.Now() - start, 7.0);
  EXPECT_TRUE(fake.ScreenContains("The listing passed 1 MB (QUILLON_CAPTURE_MB)"));
}

// A message file at the largest size its 32-bit offsets allow takes no more lines, and says so;
// its index keeps its one end marker.
TEST_F(CaptureTest, AMessageFileAtItsLargestSizeTakesNoMore) {
  const int64_t largest = 0x7FFFFFFF;
  {
    std::string first = "1 ?BRO NOR\r\n";
    ASSERT_EQ(platform::dos::WriteWholeFile("PCPROG.MSG", first), platform::dos::kOk);
    std::filesystem::resize_file(root + "/PCPROG.MSG", largest - 5);
    ASSERT_EQ(platform::dos::WriteWholeFile(
                  "PCPROG.KEY",
                  EncodeIndexEntry(0) + EncodeIndexEntry(static_cast<int32_t>(largest - 5))),
              platform::dos::kOk);
  }
  EXPECT_FALSE(CaptureBoard(kBoardListing));
  EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(root + "/PCPROG.MSG")), largest - 5);
  EXPECT_EQ(FileText("PCPROG.KEY"),
            EncodeIndexEntry(0) + EncodeIndexEntry(static_cast<int32_t>(largest - 5)));
  EXPECT_TRUE(fake.ScreenContains("PCPROG.MSG has reached the largest size it can have"));
  std::filesystem::remove(root + "/PCPROG.MSG");
}

}  // namespace
}  // namespace quillon::mail

/*
 * Feeds bytes into the receive ring and processes them, then checks where each one ends up: on the
 * screen, in the current line used for matching, in the capture file and in the session flags. The
 * cases cover line endings, blank lines, masking, control bytes, notices, banners and flow
 * control.
 */
#include "comm/incoming.h"

#include "comm/session_fixture.h"
#include "comm/status_line.h"
#include "platform/serial_test_support.h"
#include "ui/colours.h"

namespace quillon::comm {
namespace {

using IncomingTest = SessionTest;

TEST_F(IncomingTest, CrCrLfShowsTheLineOnceAndCapturesOneEmptyLine) {
  StartCapture();
  Receive("Hello\r\r\nNext\r\n");
  ProcessAll();
  EXPECT_EQ(Row(3).substr(0, 6), "Hello ");
  EXPECT_EQ(Row(4).substr(0, 5), "Next ");
  Receive("x");  // completes the last line
  ProcessAll();
  captures.CaptureFile.Close();
  EXPECT_EQ(FileText("CAPTURE.TXT"), "Hello\r\n\r\nNext\r\n");
  // The count is 7 for "Hello\r\n", 2 for the empty line and 6 for "Next\r\n", and the status line
  // shows the same 15.
  EXPECT_EQ(session.CaptureBytes, 7 + 2 + 6);
  EXPECT_EQ(Row(25).substr(0, 58), "Off     7bit ECHO          Blanks OK   Capture 15         ");
}

TEST_F(IncomingTest, BlankLinesScrollUnlessBlanksOff) {
  Receive("one\r\n\r\ntwo\r\n");
  ProcessAll();
  EXPECT_EQ(Row(5).substr(0, 3), "two");

  ui::ClearWindow();
  session.BlanksOff = true;
  Receive("one\r\n\r\ntwo\r\n");
  ProcessAll();
  // The blank line's LF is not shown, so "two" overwrites it.
  EXPECT_EQ(Row(4).substr(0, 3), "two");

  ui::ClearWindow();
  session.ShowAllLineFeeds = true;
  Receive("one\r\n\r\ntwo\r\n");
  ProcessAll();
  // ShowAllLineFeeds, set while BlanksOff is still on, makes the blank line scroll again.
  EXPECT_EQ(Row(5).substr(0, 3), "two");
}

TEST_F(IncomingTest, QuoteFixJoinsTwoApostrophes) {
  session.QuoteFix = true;
  Receive("say ''hi'' '");
  ProcessAll();
  // Each pair of apostrophes becomes one double quote, and the lone trailing apostrophe is kept.
  EXPECT_EQ(session.CurrentLine, "say \"hi\" '");
  EXPECT_EQ(Row(3).substr(0, 12), "say \"hi\" '  ");

  ui::ClearWindow();
  session.QuoteFix = false;
  session.CurrentLine.clear();
  Receive("''");
  ProcessAll();
  EXPECT_EQ(session.CurrentLine, "''");
}

TEST_F(IncomingTest, MaskedEchoShowsTheMaskAndKeepsTheSecretOutOfCaptures) {
  StartCapture();
  session.MaskEcho = true;
  Receive("HRQ93861,MOSSFERN");
  ProcessAll();
  session.MaskEcho = false;
  // The secret's 17 characters show as the mask pattern repeated and cut to 17, while CurrentLine
  // keeps the real text for matching.
  EXPECT_EQ(Row(3).substr(0, 17), "SECRET\xFASECRET\xFASEC");
  EXPECT_EQ(session.CurrentLine, "HRQ93861,MOSSFERN");
  Receive(",200\r\n");
  ProcessAll();
  EXPECT_EQ(Row(3).substr(0, 21), "SECRET\xFASECRET\xFASEC,200");
  Receive("x");
  ProcessAll();
  captures.CaptureFile.Close();
  EXPECT_EQ(FileText("CAPTURE.TXT"), "SECRET\xFASECRET\xFASEC,200\r\n");

  // A CR echoed while masked shows as a mask character, so the cursor stays on the row.
  session.MaskEcho = true;
  session.MaskIndex = 1;
  Receive("ABC\r");
  ProcessAll();
  EXPECT_EQ(Row(4).substr(0, 5), "xSECR");
  // After the x left by the earlier completing byte, the four masked bytes fill columns 1 to 4, so
  // the cursor ends at column 5.
  EXPECT_EQ(fake.Video().CursorColumn(), 5);
}

TEST_F(IncomingTest, ControlCharactersAreShownAsWords) {
  settings::Config.PromptChar = '\x05';
  Receive(
      "a\x07"
      "b\x03"
      "c\x05"
      "d\x01"
      "ef\bg");
  ProcessAll();
  EXPECT_EQ(Row(3).substr(0, 22),
            "a\xAE"
            "beep!\xAF"
            "b\xAE"
            "break\xAF"
            "c\xAF"
            "deg ");
  // Control bytes never enter CurrentLine, and the backspace removes the f before it.
  EXPECT_EQ(session.CurrentLine, "abcdeg");
  EXPECT_EQ(fake.Video().At(2, 2).attr, ui::Colour(ui::kTextColour));
}

TEST_F(IncomingTest, EightBitBytesAreMaskedToSevenBits) {
  Receive("\xC1");
  ProcessAll();
  // 0xC1 masked to seven bits is 0x41, an A.
  EXPECT_EQ(session.PrevChar, 'A');
  session.SevenBit = false;
  Receive("\xC1");
  ProcessAll();
  EXPECT_EQ(session.PrevChar, 0xC1);
  // With SevenBit off the byte is kept as PrevChar, but CurrentLine still holds only the earlier
  // masked A.
  EXPECT_EQ(session.CurrentLine, "A");
}

TEST_F(IncomingTest, NoticesAndBannerAreTakenFromCompletedLines) {
  Receive(
      "[J.DOE][3] Notice received.\r\n[BOB][x] Notice received.\r\n"
      "[ANN][12] Notice received.\r\n");
  ProcessAll();
  Receive("\n");
  ProcessAll();
  // The [BOB][x] line has no digit after its second bracket, so only two notices are listed, the
  // latest first.
  ASSERT_EQ(session.NoticeList.size(), 2u);
  EXPECT_EQ(session.NoticeList.front(), "ANN");

  session.BannerArmed = true;
  session.BannerFileName = "MAIL.BTN";
  Receive("before\r\nWelcome to the Mail page\r\nFirst line\r\nSecond\r\nP 200?");
  ProcessAll();
  // Only the lines after the "Welcome " line, up to the page prompt, go to the banner capture;
  // "before" is left out.
  EXPECT_TRUE(session.BannerOpen);
  captures.BannerFile.Close();
  // The banner goes into its capture file, which takes the banner file's name at the end of
  // the log-on.
  EXPECT_EQ(FileText(kBannerCaptureFile), "First line\r\nSecond\r\n");
}

TEST_F(IncomingTest, LongLinesAreCutAt255Characters) {
  Receive(std::string(300, 'x'));
  ProcessAll();
  EXPECT_EQ(session.CurrentLine.size(), kMaxLineLength);
}

TEST_F(IncomingTest, XoffOnceWhenTheRingFillsXonOnceWhenItDrainsAndNeitherIsEchoed) {
  auto far = std::make_shared<platform::testing::TestFarEnd::Shared>();
  platform::testing::AnswerNumber("5551212", far);
  serial.Settings.Speed = 57600;
  SerialOpen();
  SendLine("ATDT5551212");
  fake.Advance(4);
  ASSERT_TRUE(CarrierDetect());
  ASSERT_TRUE(serial.LocalEcho);
  ProcessAll();
  far->received.clear();

  far->Say(std::string(7200, 'x') + "\r\n", fake.Now());
  fake.Advance(3);
  // After 3 s at 57600 the whole burst is in the ring, so the first byte taken finds it full
  // enough to send XOFF.
  ProcessIncomingChar();
  EXPECT_FALSE(serial.FlowOn);
  UpdateStatusLine();
  EXPECT_EQ(Row(25)[56], 'X');
  int processed = 1;
  for (; RxAvailable(); ++processed) ProcessIncomingChar();
  EXPECT_EQ(processed, 7202);  // every byte once, and no XOFF came back into the ring
  EXPECT_TRUE(serial.FlowOn);
  EXPECT_EQ(Row(25)[56], ' ');
  fake.Advance(0.1);
  EXPECT_EQ(far->received, "\x13\x11");
}

}  // namespace
}  // namespace quillon::comm

/*
 * Checks that each open capture file, the main one and the list and library slots, gets every
 * completed line exactly once. It also checks that completed lines reach the disk whenever the
 * engine waits or reads a key, while a trailing partial line is held back.
 */
#include "comm/capture_slots.h"

#include "comm/session_fixture.h"
#include "comm/waits.h"

namespace quillon::comm {
namespace {

using CaptureSlotsTest = SessionTest;

// More lines than one buffer holds, so that both the batches and the rest at the end count.
std::string ManyLines(int count) {
  std::string text;
  // Each line is about 50 bytes, so 600 lines come to nearly 30 KB, fed as several 4000-byte
  // batches.
  for (int i = 0; i < count; ++i) {
    text += "Line " + std::to_string(i) + " of the service's output, with some words.\r\n";
  }
  return text;
}

TEST_F(CaptureSlotsTest, EverySlotHoldsEveryLineOnceClosed) {
  StartCapture();
  ASSERT_EQ(captures.ListCapture.Create("LIST.TXT"), platform::dos::kOk);
  session.ListCaptureOn = true;
  ASSERT_EQ(captures.LibraryCapture.Create("LIB.TXT"), platform::dos::kOk);
  session.LibraryCaptureOn = true;
  std::string text = ManyLines(600);
  for (size_t at = 0; at < text.size(); at += 4000) {  // the receive ring holds 8 KB
    Receive(text.substr(at, 4000));
    ProcessAll();
  }
  Receive("x");  // completes the last line
  ProcessAll();
  captures.CaptureFile.Close();
  captures.ListCapture.Close();
  captures.LibraryCapture.Close();
  EXPECT_TRUE(FileText("CAPTURE.TXT") == text);
  EXPECT_TRUE(FileText("LIST.TXT") == text);
  EXPECT_TRUE(FileText("LIB.TXT") == text);
  // The bytes are counted once, not once per slot, with CR LF included.
  EXPECT_EQ(session.CaptureBytes, static_cast<int32_t>(text.size()));
}

TEST_F(CaptureSlotsTest, TheFileHoldsEveryCompletedLineWhenTheEngineWaits) {
  StartCapture();
  line.At(0.1, "first\r\nsecond\r\npartial");
  PumpFor(1.0);
  EXPECT_EQ(FileText("CAPTURE.TXT"), "first\r\nsecond\r\n");
}

TEST_F(CaptureSlotsTest, AKeyDuringAWaitFindsEveryCompletedLineOnTheDisk) {
  StartCapture();
  Receive("first\r\nsecond\r\npartial");
  ProcessAll();
  fake.TypeText("a");
  CheckKeyboardOnline();
  EXPECT_EQ(FileText("CAPTURE.TXT"), "first\r\nsecond\r\n");
}

TEST_F(CaptureSlotsTest, AWriteErrorIsReportedWhenTheLinesReachTheDisk) {
  ASSERT_EQ(captures.CaptureFile.OpenHostPath("/dev/full", platform::dos::DosFile::Access::Write),
            platform::dos::kOk);
  session.CaptureOn = true;
  line.At(0.1, "first\r\nsecond\r\n");
  PumpFor(1.0);
  // The failed write to the full device shows on the top row once the lines are flushed during the
  // wait.
  EXPECT_EQ(Row(1).substr(0, 9), "IO:101/1.");
}

}  // namespace
}  // namespace quillon::comm

// Saving and printing the message in view, the automatic save into the input archive and the
// read mark.
#include <filesystem>

#include "mail/reader_fixture.h"

namespace quillon::mail {
namespace {

namespace scan = platform::scan;

// The archived form of a board message: the base's lines with CRLF ends and a line of ten dashes
// appended. The surrounding separator lines from the base are left out.
const std::string kFirstBoardMessage =
    "Category 2,  Topic 1    Collimating a Newtonian\r\n"
    "Sub: Collimating a Newtonian\r\n"
    "Message 4   910303 08:02\r\n"
    "KPL20417 [Ada Whitcombe]\r\n"
    "\r\n"
    "Why not a laser?  It is quick.\r\n"
    "----------\r\n";
const std::string kSecondBoardMessage =
    "Category 2,  Topic 1    Collimating a Newtonian\r\n"
    "Message 5   910304 19:40\r\n"
    "BXT11111 [Sam Orr]\r\n"
    "A cheshire eyepiece does it.\r\n"
    "----------\r\n";
// A letter is archived the same way, with the ten-dash line in place of the base's "=END=".
const std::string kFirstLetter =
    "Item 1021    910303 08:02\r\n"
    "To: J.DOE\r\n"
    "From: KPL20417 Ada Whitcombe\r\n"
    "Sub: Lenses\r\n"
    "The lenses came today.\r\n"
    "----------\r\n";

TEST_F(OfflineReaderTest, SaveAndPrintAppendABoardMessageUnderItsGuildHouse) {
  WriteBoard();
  Key("S");
  fake.Then([&] {
    // The save result appears in columns 76 to 80 of row 21, in the banner colour.
    EXPECT_EQ(Text(21, 76, 5), "Saved");
    EXPECT_EQ(Cell(76, 21).attr, ui::Colour(ui::kBannerColour));
  });
  Key("P");
  Scan(scan::kRight);
  fake.Then([&] { EXPECT_EQ(Text(21, 76, 5), "     "); });  // a new message, nothing saved
  // Lower-case s saves as well.
  Key("s");
  Esc();
  ReadMessagesOffline(false);
  const std::string name = "PC Programmers\r\n";
  // Every board save and print starts with the GuildHouse name line. The second message was saved
  // but not printed.
  EXPECT_EQ(FileText("INPUT.TXT"), name + kFirstBoardMessage + name + kSecondBoardMessage);
  EXPECT_EQ(FileText("PRN.TXT"), name + kFirstBoardMessage);  // the printer's default file
}

TEST_F(OfflineReaderTest, ALetterIsSavedWithoutANameLineToTheFileCtrlSAsksFor) {
  WriteMail();
  // Ctrl+S (0x13) asks for a file name, and the file is stored as LETTERS.TXT.
  Key("\x13letters.txt\r");
  fake.Then([&] { EXPECT_EQ(Text(21, 76, 5), "Saved"); });
  // Enter alone reuses the last name. It exists now, so A appends to it.
  Key("\x13\r");  // the same name again: it exists, and A appends
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("File already exists!")); });
  Key("A");
  Esc();
  ReadMessagesOffline(false);
  // Letters get no name line, and the append gives two copies.
  EXPECT_EQ(FileText("LETTERS.TXT"), kFirstLetter + kFirstLetter);
}

TEST_F(OfflineReaderTest, PrintingThroughACommandAndSavesThatFailShowError) {
  WriteMail();
  // A leading "|" in QUILLON_PRN pipes the printed message into a shell command.
  fake.SetEnv("QUILLON_PRN", "|cat >> '" + drive.Root() + "/printed.txt'");
  Key("P");
  fake.Then([&] {
    EXPECT_EQ(Text(21, 76, 5), "Saved");
    // The printer is changed inside the check, so the next P uses the failing command.
    fake.SetEnv("QUILLON_PRN", "|exit 1");  // a printer that fails
  });
  Key("P");
  fake.Then([&] {
    EXPECT_EQ(Text(21, 76, 5), "Error");
    // A directory named INPUT.TXT cannot be opened as a file, so the next save fails.
    std::filesystem::create_directory(drive.Path() / "INPUT.TXT");  // cannot be written
  });
  Key("S");
  fake.Then([&] { EXPECT_EQ(Text(21, 76, 5), "Error"); });
  Esc();
  ReadMessagesOffline(false);
  // Only the first print reached the file.
  EXPECT_EQ(FileText("PRINTED.TXT"), kFirstLetter);
}

TEST_F(OfflineReaderTest, AutoSaveAppendsAnUnreadBaseOnceAndThenMarksItRead) {
  WriteBoard();
  Entry().AutoSave = true;
  const std::string unread = FileText("PCPROG.MSG");
  // A first byte of 175 marks the base read, and a freshly written base is not marked.
  ASSERT_NE(static_cast<uint8_t>(unread[0]), 175);
  fake.Then([&] { EXPECT_EQ(Text(21, 76, 5), "Saved"); });
  Esc();
  ReadMessagesOffline(false);
  // The automatic save copies the whole message file into the input archive unchanged.
  EXPECT_EQ(FileText("INPUT.TXT"), unread);
  std::string read = FileText("PCPROG.MSG");
  // Marking the base read changes only its first byte.
  EXPECT_EQ(static_cast<uint8_t>(read[0]), 175);
  EXPECT_EQ(read.substr(1), unread.substr(1));

  // Read already: nothing more is appended, and every message still says "Saved".
  Scan(scan::kRight);
  // The base is already marked read, so no automatic save runs, yet every message still shows
  // "Saved".
  fake.Then([&] { EXPECT_EQ(Text(21, 76, 5), "Saved"); });
  Esc();
  ReadMessagesOffline(false);
  EXPECT_EQ(FileText("INPUT.TXT"), unread);
}

TEST_F(OfflineReaderTest, AnAutoSaveThatFailsLeavesTheBaseUnread) {
  WriteBoard();
  Entry().AutoSave = true;
  std::filesystem::create_directory(drive.Path() / "INPUT.TXT");
  // A failed automatic save shows a notice first, and Space dismisses it.
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("The new messages could not be")); });
  Key(" ");
  fake.Then([&] {
    EXPECT_EQ(Text(21, 76, 5), "Error");
    // The reader still opens at the first message, with "Error" as its status.
    EXPECT_EQ(Counter(), "(topic header: message 1 of 3)");
  });
  Esc();
  ReadMessagesOffline(false);
  // The next capture appends to the base instead of replacing it.
  EXPECT_NE(static_cast<uint8_t>(FileText("PCPROG.MSG")[0]), 175);
}

}  // namespace
}  // namespace quillon::mail

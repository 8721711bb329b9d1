/*
 * Tests AskFileName on a fresh temporary drive C:. Keys are queued before each call, with screen
 * checks put between them through fake.Then. As these cases use it, the second flag makes a
 * missing file an error ("File not found!"). The third flag adds Append to the choices shown when
 * the file already exists.
 */
#include "ui/ask_file_name.h"

#include <filesystem>

#include "platform/dos_files.h"
#include "platform/keys.h"
#include "support/temp_drive.h"
#include "ui/menu_screen.h"
#include "ui/ui_fixture.h"

namespace quillon::ui {
namespace {

namespace dos = platform::dos;

class AskFileNameTest : public UiTest {
 protected:
  // A key word pairs the scan code with the character code. Enter accepts the name as it stands in
  // `name`, and Esc leaves the prompt.
  void Enter() { fake.PressKey(platform::MakeKeyWord(platform::scan::kEnter, 13)); }
  void Esc() { fake.PressKey(platform::MakeKeyWord(platform::scan::kEsc, 27)); }
  // The drive lives as long as each test, so files written through the dos calls land in a
  // directory of their own that is removed afterwards.
  quillon::testing::TempDrive drive_{fake, "quillon-ask"};
};

TEST_F(AskFileNameTest, ExistingFileWithoutAppendOffersOverwriteOnly) {
  ASSERT_EQ(dos::WriteWholeFile("NOTES.TXT", "old text"), dos::kOk);
  std::string name = "notes.txt";
  Enter();
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("File already exists!"));
    EXPECT_TRUE(fake.ScreenContains("Overwrite"));
    EXPECT_TRUE(fake.ScreenContains("Try another name"));
    EXPECT_TRUE(fake.ScreenContains("Quit"));
    EXPECT_FALSE(fake.ScreenContains("Append"));
  });
  fake.TypeText("a");  // not offered: ignored
  fake.TypeText("o");
  // The screen is captured before the call so that it can be compared afterwards, proving the
  // warning windows restored what they covered.
  std::vector<platform::Cell> before = Snapshot();
  EXPECT_TRUE(AskFileName(name, false, false));
  EXPECT_EQ(name, "NOTES.TXT");
  std::string bytes;
  ASSERT_EQ(dos::ReadWholeFile("NOTES.TXT", bytes), dos::kOk);
  // Overwrite empties the old file, and the name comes back upper-cased.
  EXPECT_EQ(bytes, "");
  EXPECT_TRUE(Snapshot() == before);  // the windows are gone
}

TEST_F(AskFileNameTest, AppendKeepsTheFileAndEnterTriesAnotherName) {
  ASSERT_EQ(dos::WriteWholeFile("LOG.TXT", "kept"), dos::kOk);
  std::string name = "log.txt";
  Enter();
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Append")); });
  // At the warning, Enter picks "Try another name". The new name is then typed and confirmed; the
  // new file is created empty and LOG.TXT keeps its text.
  Enter();  // try another name
  fake.TypeText("NEWFILE.TXT");
  Enter();
  EXPECT_TRUE(AskFileName(name, false, true));
  EXPECT_EQ(name, "NEWFILE.TXT");
  EXPECT_TRUE(dos::FileExists("NEWFILE.TXT"));  // created empty
  std::string bytes;
  ASSERT_EQ(dos::ReadWholeFile("LOG.TXT", bytes), dos::kOk);
  EXPECT_EQ(bytes, "kept");

  name = "log.txt";
  Enter();
  fake.TypeText("A");
  EXPECT_TRUE(AskFileName(name, false, true));
  ASSERT_EQ(dos::ReadWholeFile("LOG.TXT", bytes), dos::kOk);
  EXPECT_EQ(bytes, "kept");
}

TEST_F(AskFileNameTest, MissingFileThatMustExistAndBadNames) {
  std::string name = "missing.txt";
  Enter();
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("File not found!"));
    EXPECT_FALSE(fake.ScreenContains("Overwrite"));
  });
  Esc();
  EXPECT_FALSE(AskFileName(name, true, true));
  EXPECT_FALSE(dos::FileExists("MISSING.TXT"));

  // A path through a directory that does not exist is refused as a bad file name with its error
  // number.
  name = "nodir\\x.txt";
  Enter();
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Bad file name! (err=")); });
  Esc();
  EXPECT_FALSE(AskFileName(name, false, true));

  // A file that may not be created (here a directory holds the name) is refused as such.
  ASSERT_TRUE(std::filesystem::create_directory(drive_.Path() / "LOCKED.TXT"));
  name = "locked.txt";
  Enter();
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Access denied! (err=5)")); });
  Esc();
  EXPECT_FALSE(AskFileName(name, false, true));

  // With must-exist set and the file present, Enter returns true without any warning. Esc at the
  // prompt returns false even though the file exists.
  ASSERT_EQ(dos::WriteWholeFile("HERE.TXT", "x"), dos::kOk);
  name = "here.txt";
  Enter();
  EXPECT_TRUE(AskFileName(name, true, false));
  name = "here.txt";
  Esc();
  EXPECT_FALSE(AskFileName(name, true, false));
}

}  // namespace
}  // namespace quillon::ui

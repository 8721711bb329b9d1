/*
 * Checks the DOS file layer against a temporary host directory that serves as drive C:. It covers
 * how names map to host paths, buffered DosFile reads and writes, whole-file writes made through a
 * temporary file, and the PRN printer device with its QUILLON_PRN redirection. The fixture makes
 * its FakePlatform current for each test and clears it afterwards. The TempDrive is built on that
 * fake and supplies the host root that expected paths are compared against.
 */
#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/fake/fake_platform.h"
#include "support/temp_drive.h"

namespace quillon::platform::dos {
namespace {

// Members are initialised in declaration order, so fake_ must come before drive_, which is built
// from it, and drive_ before root_, which reads it.
class DosFilesTest : public ::testing::Test {
 protected:
  // The DOS calls in each test use this fake. TearDown clears it because fake_ is destroyed with
  // the fixture.
  void SetUp() override { SetCurrent(&fake_); }
  void TearDown() override { SetCurrent(nullptr); }
  FakePlatform fake_;
  quillon::testing::TempDrive drive_{fake_, "quillon-dos"};
  const std::string root_ = drive_.Root();
};

TEST_F(DosFilesTest, NamesMapToTheDriveDirectoryRegardlessOfCase) {
  std::filesystem::create_directory(root_ + "/Work");
  std::ofstream(root_ + "/Work/notes.txt") << "hello";
  std::string bytes;
  // The host files were made in mixed case ("Work/notes.txt"), yet both the DOS spelling and a
  // slash-separated spelling find them, so matching ignores case.
  EXPECT_EQ(ReadWholeFile("c:\\WORK\\NOTES.TXT", bytes), kOk);
  EXPECT_EQ(bytes, "hello");
  EXPECT_EQ(ReadWholeFile("work/Notes.Txt", bytes), kOk);
  int error;
  // A name that matches no existing entry is upper-cased, so "\new.dat" maps to root/NEW.DAT.
  EXPECT_EQ(HostPath("\\new.dat", error), root_ + "/NEW.DAT");  // new names are upper case
  EXPECT_EQ(ReadWholeFile("missing.txt", bytes), kFileNotFound);
}

TEST_F(DosFilesTest, NamesNeverLeaveTheirDrive) {
  int error;
  // ".." may not climb above the drive root: the path comes back empty with kPathNotFound.
  // "a\..\x" stays inside the drive and resolves to X.
  EXPECT_TRUE(HostPath("..\\etc\\passwd", error).empty());
  EXPECT_EQ(error, kPathNotFound);
  EXPECT_TRUE(HostPath("a\\..\\..\\x", error).empty());
  EXPECT_EQ(HostPath("a\\..\\x", error), root_ + "/X");
  // A drive other than the temporary one gives kInvalidDrive.
  EXPECT_TRUE(HostPath("Q:\\X", error).empty());
  EXPECT_EQ(error, kInvalidDrive);
}

TEST_F(DosFilesTest, SecretFilesAreReadableByTheOwnerOnly) {
  // The third argument asks for a secret file, which is created with mode 0600.
  ASSERT_EQ(WriteWholeFile("SECRET.CFG", "x", true), kOk);
  struct stat info {};
  ASSERT_EQ(stat((root_ + "/SECRET.CFG").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DosFilesTest, ABufferedFileWritesEverythingAndCountsWhatIsBuffered) {
  // The buffer holds 8 bytes.
  DosFile file(8);
  ASSERT_EQ(file.Create("BUF.TXT"), kOk);
  ASSERT_EQ(file.Write("abc", 3), kOk);
  std::string bytes;
  ASSERT_EQ(ReadWholeFile("BUF.TXT", bytes), kOk);
  // The 3 bytes fit in the 8-byte buffer, so nothing is on disk yet, but Position and Size already
  // count them.
  EXPECT_EQ(bytes, "");  // still buffered
  EXPECT_EQ(file.Position(), 3);
  EXPECT_EQ(file.Size(), 3);
  // 12 bytes exceed the 8-byte buffer and still all arrive, in order after "abc".
  ASSERT_EQ(file.Write("defghijklmno", 12), kOk);  // larger than the buffer: written through
  ASSERT_EQ(file.Write("pq", 2), kOk);
  ASSERT_EQ(file.Flush(), kOk);
  ASSERT_EQ(ReadWholeFile("BUF.TXT", bytes), kOk);
  EXPECT_EQ(bytes, "abcdefghijklmnopq");

  // "XY" goes at offset 17, making 19 bytes. After Seek(0) and writing "Z", the read starts at
  // offset 1 and returns 18 bytes.
  ASSERT_EQ(file.Write("XY", 2), kOk);  // after the end, then over the start
  ASSERT_EQ(file.Seek(0), kOk);
  ASSERT_EQ(file.Write("Z", 1), kOk);
  size_t got = 0;
  char buffer[32];
  ASSERT_EQ(file.Read(buffer, sizeof buffer, got), kOk);  // reads after the written byte
  EXPECT_EQ(std::string(buffer, got), "bcdefghijklmnopqXY");
  ASSERT_EQ(file.Seek(1), kOk);
  ASSERT_EQ(file.Write("W", 1), kOk);
  // Truncate cuts at the position, which is 2 after writing "W" at offset 1, so the file ends as
  // "ZW".
  ASSERT_EQ(file.Truncate(), kOk);
  EXPECT_EQ(file.Close(), kOk);
  ASSERT_EQ(ReadWholeFile("BUF.TXT", bytes), kOk);
  EXPECT_EQ(bytes, "ZW");
}

TEST_F(DosFilesTest, ABufferedWriteErrorShowsAtTheFlushAndTheClose) {
  DosFile file(64);
  // /dev/full opens but refuses every write, so the buffered 6 bytes only fail when flushed.
  ASSERT_EQ(file.OpenHostPath("/dev/full", DosFile::Access::Write), kOk);
  ASSERT_EQ(file.Write("line\r\n", 6), kOk);
  EXPECT_EQ(file.Flush(), kDiskFull);
  // The failed bytes are dropped, so a second flush has nothing to write.
  EXPECT_EQ(file.Flush(), kOk);  // what failed is not written again
  ASSERT_EQ(file.Write("more", 4), kOk);
  // The 4 bytes buffered afterwards fail in the same way, and Close returns that error.
  EXPECT_EQ(file.Close(), kDiskFull);
}

TEST_F(DosFilesTest, AFileWrittenThroughATemporaryFileIsReplacedOnlyWhenWhole) {
  ASSERT_EQ(WriteWholeFile("LIST.DAT", "old"), kOk);
  ASSERT_EQ(WriteWholeFileThrough("_TEMP_.$$$", "LIST.DAT", "new"), kOk);
  std::string bytes;
  ASSERT_EQ(ReadWholeFile("LIST.DAT", bytes), kOk);
  EXPECT_EQ(bytes, "new");
  EXPECT_FALSE(FileExists("_TEMP_.$$$"));

  // A full disk: the old file stays and the temporary file goes.
  std::filesystem::create_symlink("/dev/full", root_ + "/_TEMP_.$$$");
  EXPECT_EQ(WriteWholeFileThrough("_TEMP_.$$$", "LIST.DAT", "newer"), kDiskFull);
  ASSERT_EQ(ReadWholeFile("LIST.DAT", bytes), kOk);
  EXPECT_EQ(bytes, "new");
  EXPECT_FALSE(std::filesystem::is_symlink(root_ + "/_TEMP_.$$$"));
}

// What is written to "PRN" is appended to the printer's file and never read back or emptied.
TEST_F(DosFilesTest, ThePrinterAppendsToItsFile) {
  // Each print seeks to the end, writes, truncates and closes, as a program writing an ordinary
  // file would, and the output still only appends.
  auto print = [](const std::string& name, const std::string& text, bool create) {
    DosFile printer;
    ASSERT_EQ(create ? printer.Create(name) : printer.Open(name, DosFile::Access::Write), kOk);
    EXPECT_EQ(printer.Seek(printer.Size()), kOk);
    EXPECT_EQ(printer.Write(text.data(), text.size()), kOk);
    EXPECT_EQ(printer.Truncate(), kOk);
    EXPECT_EQ(printer.Close(), kOk);
  };
  print("PRN", "one\r\n", false);
  // Create on "prn:" with a colon reaches the same device as Open on "PRN".
  print("prn:", "two\r\n", true);
  std::string bytes;
  ASSERT_EQ(ReadWholeFile("PRN.TXT", bytes), kOk);  // the default: PRN.TXT on drive C:
  EXPECT_EQ(bytes, "one\r\ntwo\r\n");
  DosFile printer;
  // The printer cannot be opened for reading.
  EXPECT_EQ(printer.Open("PRN", DosFile::Access::Read), kAccessDenied);

  // QUILLON_PRN holding a host path sends printer output to that file instead of PRN.TXT.
  fake_.SetEnv("QUILLON_PRN", root_ + "/paper.out");
  print("PRN", "three", false);
  ASSERT_EQ(ReadWholeFile("PAPER.OUT", bytes), kOk);
  EXPECT_EQ(bytes, "three");
}

TEST_F(DosFilesTest, ThePrinterPipesIntoACommandAndReportsItsFailure) {
  // A value starting with "|" pipes the output into a shell command. Here tr upper-cases it into
  // piped.out.
  fake_.SetEnv("QUILLON_PRN", "|tr a-z A-Z > '" + root_ + "/piped.out'");
  DosFile printer;
  ASSERT_EQ(printer.Open("PRN", DosFile::Access::Write), kOk);
  ASSERT_EQ(printer.Write("printed\r\n", 9), kOk);
  EXPECT_EQ(printer.Close(), kOk);  // waits for the command
  std::string bytes;
  ASSERT_EQ(ReadWholeFile("PIPED.OUT", bytes), kOk);
  EXPECT_EQ(bytes, "PRINTED\r\n");

  // A command that stops reading and fails: the write cannot kill the program, the close
  // reports the fault.
  fake_.SetEnv("QUILLON_PRN", "|exit 3");
  ASSERT_EQ(printer.Open("PRN", DosFile::Access::Write), kOk);
  // A 1 MiB write is larger than a pipe is likely to buffer, so it meets the exited command. Its
  // result is deliberately not checked, because only Close is expected to report the failure.
  std::string page(1 << 20, 'x');
  printer.Write(page.data(), page.size());
  EXPECT_EQ(printer.Close(), kDeviceWriteFault);
}

}  // namespace
}  // namespace quillon::platform::dos

#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/fake/fake_platform.h"

namespace quillon::platform::dos {
namespace {

class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quillon-dos-XXXXXX";
    root_ = mkdtemp(pattern);
    fake_.SetEnv("QUILLON_DRIVE_C", root_);
    SetCurrent(&fake_);
  }
  void TearDown() override {
    SetCurrent(nullptr);
    std::filesystem::remove_all(root_);
  }
  std::string root_;
  FakePlatform fake_;
};

TEST_F(DosFilesTest, NamesMapToTheDriveDirectoryRegardlessOfCase) {
  std::filesystem::create_directory(root_ + "/Work");
  std::ofstream(root_ + "/Work/notes.txt") << "hello";
  std::string bytes;
  EXPECT_EQ(ReadWholeFile("c:\\WORK\\NOTES.TXT", bytes), kOk);
  EXPECT_EQ(bytes, "hello");
  EXPECT_EQ(ReadWholeFile("work/Notes.Txt", bytes), kOk);
  int error;
  EXPECT_EQ(HostPath("\\new.dat", error), root_ + "/NEW.DAT");  // new names are upper case
  EXPECT_EQ(ReadWholeFile("missing.txt", bytes), kFileNotFound);
}

TEST_F(DosFilesTest, NamesNeverLeaveTheirDrive) {
  int error;
  EXPECT_TRUE(HostPath("..\\etc\\passwd", error).empty());
  EXPECT_EQ(error, kPathNotFound);
  EXPECT_TRUE(HostPath("a\\..\\..\\x", error).empty());
  EXPECT_EQ(HostPath("a\\..\\x", error), root_ + "/X");
  EXPECT_TRUE(HostPath("Q:\\X", error).empty());
  EXPECT_EQ(error, kInvalidDrive);
}

TEST_F(DosFilesTest, SecretFilesAreReadableByTheOwnerOnly) {
  ASSERT_EQ(WriteWholeFile("SECRET.CFG", "x", true), kOk);
  struct stat info {};
  ASSERT_EQ(stat((root_ + "/SECRET.CFG").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace quillon::platform::dos

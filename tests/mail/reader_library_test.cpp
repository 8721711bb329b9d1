// The reader in library mode: the browsed descriptions with their download estimate and their
// KEEP and DOWNLOAD marks in the GuildHouse's file mark list.
#include <filesystem>

#include "library/file_mark_files.h"
#include "mail/reader_fixture.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

namespace scan = platform::scan;
using library::EncodeFileMark;

std::string FreeForm(const std::string& number, const std::string& name) {
  library::FileRecord record;
  record.NUMBER = number;
  record.NAME = name;
  return library::EncodeFileRecord(record);
}

TEST_F(OfflineReaderTest, LibraryDescriptionsShowTheEstimateAndAreMarked) {
  WriteLibrary();
  settings::Config.StatsBytes = 12000;
  settings::Config.StatsSeconds = 10;
  settings::Config.NonPrimeRate = 5.0;
  Entry().LibraryPath = "C:\\DL\\";
  Entry().AutoSave = true;  // browsed descriptions are not archived
  std::filesystem::create_directory(drive.Path() / "DL");
  fake.Then([&] {
    EXPECT_EQ(Row(2), ui::PadRight("Download cost: $0.14   Download time: 00:01:40", 80));
    EXPECT_EQ(Counter(), "(message 1 of 2)");
    EXPECT_EQ(WindowRow(1), "Number: 1234  Name: TELESCOP.ZIP");
    EXPECT_EQ(WindowRow(5), "Telescope making notes.");
    EXPECT_EQ(WindowRow(6), "");
    EXPECT_EQ(Text(22, 1, 12), "Option: KEEP");
    EXPECT_EQ(Cell(1, 22).attr, ui::Colour(ui::kFormLabelColour));
    EXPECT_EQ(Cell(9, 22).attr, ui::Colour(ui::kFormValueColour));
    EXPECT_EQ(Row(22).substr(12), std::string(68, '\xC4'));
    EXPECT_TRUE(fake.ScreenContains("K KEEP"));
    EXPECT_TRUE(fake.ScreenContains("D DOWNLOAD"));
    EXPECT_FALSE(fake.ScreenContains("Reply"));
    EXPECT_EQ(Text(21, 76, 5), "     ");
  });
  Key("D");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("C:\\DL\\TELESCOP.ZIP")); });
  Key("\r");
  fake.Then([&] { EXPECT_EQ(Text(22, 1, 35), "Option: DOWNLOAD C:\\DL\\TELESCOP.ZIP"); });
  Scan(scan::kRight);
  fake.Then([&] {
    EXPECT_EQ(Text(22, 1, 12), "Option: KEEP");
    EXPECT_EQ(Row(2), ui::PadRight("Download cost: $0.00   Download time: 00:00:02", 80));
  });
  Key("Rk");  // no reply in library mode; KEEP stays KEEP
  Esc();
  ReadMessagesOffline(true);
  const std::string text = "DOWNLOAD C:\\DL\\TELESCOP.ZIP";
  EXPECT_EQ(FileText("PCPROG.FMK"), EncodeFileMark({-1, 0}) + EncodeFileMark({-2, -1}));
  EXPECT_EQ(FileText("PCPROG.FMS"), static_cast<char>(text.size()) + text);
  EXPECT_EQ(FileText("PCPROG.FFM"),
            FreeForm(" 1234", "TELESCOP.ZIP") + FreeForm(" 1240", "STARS.TXT"));
  EXPECT_TRUE(Entry().ActivityFlags[settings::kFilesMarkedFlag]);
  // Only the name was asked for: the download creates the file.
  EXPECT_FALSE(platform::dos::FileExists("DL\\TELESCOP.ZIP"));

  // Opened again, the marks are kept; D proposes the marked path again. Marked KEEP, nothing is
  // marked any more: the mark texts go, and so does the flag.
  fake.Then([&] { EXPECT_EQ(Text(22, 1, 35), "Option: DOWNLOAD C:\\DL\\TELESCOP.ZIP"); });
  Key("D");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("C:\\DL\\TELESCOP.ZIP")); });
  Key("\x1bK");
  fake.Then([&] { EXPECT_EQ(Text(22, 1, 12), "Option: KEEP"); });
  Esc();
  ReadMessagesOffline(true);
  EXPECT_EQ(FileText("PCPROG.FMK"), EncodeFileMark({-1, -1}) + EncodeFileMark({-2, -1}));
  EXPECT_FALSE(platform::dos::FileExists("PCPROG.FMS"));
  EXPECT_FALSE(Entry().ActivityFlags[settings::kFilesMarkedFlag]);
  EXPECT_EQ(static_cast<uint8_t>(FileText("PCPROG.BRO")[0]), 175);
}

TEST_F(OfflineReaderTest, MarkingADownloadOverAnExistingFileLeavesTheFileAlone) {
  WriteLibrary();
  ASSERT_EQ(platform::dos::WriteWholeFile("TELESCOP.ZIP", "old data"), platform::dos::kOk);
  Key("D\r");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("File already exists!"));
    EXPECT_FALSE(fake.ScreenContains("Append"));
  });
  Key("O");
  fake.Then([&] { EXPECT_EQ(Text(22, 1, 29), "Option: DOWNLOAD TELESCOP.ZIP"); });
  Esc();
  ReadMessagesOffline(true);
  EXPECT_EQ(FileText("TELESCOP.ZIP"), "old data");
  EXPECT_TRUE(Entry().ActivityFlags[settings::kFilesMarkedFlag]);
}

TEST_F(OfflineReaderTest, ADownloadProposesOnlyAFileInTheLibrarysDirectory) {
  // The service names the files: a drive or directories in a name are dropped.
  auto description = [](const std::string& name) {
    return std::vector<BaseLine>{
        {kStars}, {"Number: 1300  Name: " + name, true}, {"Upload date is 910301"}, {kDashes}};
  };
  std::vector<BaseLine> lines = {{"?"}};
  for (const char* name : {"..\\EVIL.BAT", "C:\\DOS\\X.COM", "c:/tmp/a.txt"}) {
    std::vector<BaseLine> more = description(name);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  WriteLibrary(lines);
  Entry().LibraryPath = "C:\\DL\\";
  std::filesystem::create_directory(drive.Path() / "DL");
  Key("D\r");
  Scan(scan::kRight);
  Key("D\r");
  Scan(scan::kRight);
  Key("D\r");
  Esc();
  ReadMessagesOffline(true);
  std::string texts;
  for (const char* name : {"EVIL.BAT", "X.COM", "A.TXT"}) {
    const std::string text = std::string("DOWNLOAD C:\\DL\\") + name;
    texts += static_cast<char>(text.size()) + text;
  }
  EXPECT_EQ(FileText("PCPROG.FMS"), texts);
}

}  // namespace
}  // namespace quillon::mail

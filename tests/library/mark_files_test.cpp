// The file marking screen on the video buffer and the mark files' bytes: the entries and their
// marks, the keys of the screen, free-form entries, the search, and the lists that J and F start.
#include "library/mark_files.h"

#include <filesystem>
#include <string>
#include <vector>

#include "library/file_database.h"
#include "library/file_mark_files.h"
#include "library/file_mark_list.h"
#include "library/library_index.h"
#include "library/library_state.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "support/temp_drive.h"
#include "ui/colours.h"
#include "ui/text_utils.h"
#include "ui/ui_fixture.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;
namespace scan = platform::scan;

constexpr char kCtrlA = 1, kCtrlD = 4, kCtrlS = 19, kEsc = 27;

struct Listed {
  int number;
  const char* name;
  const char* uploader;
  const char* date;
  int size;
  const char* desc;
};

FileRecord Record(const Listed& f) {
  FileRecord r;
  r.deleted = kActiveRecord;
  r.NUMBER = ui::PadLeft(std::to_string(f.number), kNumberWidth);
  r.NAME = ui::PadRight(f.name, kNameWidth);
  r.TYPE = "B";
  r.UPLOADER = ui::PadRight(f.uploader, kUploaderWidth);
  r.ULDATE = f.date;
  r.SIZE = ui::PadLeft(std::to_string(f.size), kSizeWidth);
  r.DOWNLOADS = "  17";
  r.LIBRARY = " 3";
  r.DESC = f.desc;
  return r;
}

std::string Marks(const std::vector<FileMarkRecord>& records) {
  std::string bytes;
  for (const FileMarkRecord& r : records) bytes += EncodeFileMark(r);
  return bytes;
}

const std::vector<Listed> kThreeFiles = {
    {1230, "OLDCALC.ARC", "TST10001", "880301", 100000, "Old calculator"},
    {1233, "TPWIND12.ZIP", "MVB55102", "910302", 12345, "Turbo Pascal windows"},
    {1234, "SERIAL.PAS", "KPL20417", "910305", 120000, "Interrupt-driven serial port unit"},
};

class MarkFilesTest : public ui::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    settings::GuildHouses.GuildHouseCount = 1;
    settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(1);
    entry.WorkFileBase = "PCPROG";
    entry.LibraryPath = "C:\\DL\\";
    settings::state = settings::State{};
    settings::state.CurrentGuildHouse = 1;
    savedConfig = settings::Config;
    // No download timed yet, whatever a test before left.
    settings::Config = settings::ConfigRecord{};
    InitialiseLibrary();
    std::filesystem::create_directory(drive.Path() / "DL");
  }
  void TearDown() override {
    InitialiseLibrary();
    settings::Config = savedConfig;
    UiTest::TearDown();
  }
  settings::GuildHouseEntry& Entry() { return settings::GuildHouses.Entry(1); }

  // The table of the files, indexed in the order given.
  void WriteTable(const std::vector<Listed>& files) {
    DatabaseHeader header;
    header.RecordCount = static_cast<uint32_t>(files.size());
    std::string bytes = EncodeDatabaseHeader(header);
    std::vector<uint16_t> index;
    for (const Listed& f : files) {
      bytes += EncodeFileRecord(Record(f));
      index.push_back(static_cast<uint16_t>(index.size() + 1));
    }
    ASSERT_EQ(dos::WriteWholeFile("PCPROG.DBF", bytes), dos::kOk);
    ASSERT_EQ(dos::WriteWholeFile("PCPROG.IDX", EncodeLibraryIndex(index)), dos::kOk);
  }
  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_EQ(dos::WriteWholeFile(name, bytes), dos::kOk);
  }
  std::string Bytes(const std::string& name) {
    std::string bytes;
    dos::ReadWholeFile(name, bytes);
    return bytes;
  }
  // The number shown on line k of the list, "" for an empty line.
  std::string NumberOn(int k) { return ui::Trim(Text(2 * k + 2, 1, 5)); }
  // The line the cursor stands on.
  int CursorLine() { return (ui::ScreenCursorRow() - 3) / 2; }

  settings::ConfigRecord savedConfig;
  quillon::testing::TempDrive drive{fake, "quillon-marks"};
};

TEST_F(MarkFilesTest, TheListShowsNewestFirstWithMarksCostsAndKeyHelp) {
  WriteTable(kThreeFiles);
  Write("PCPROG.FMK", Marks({{1, kKeepMark}, {2, kKeepMark}, {3, 0}}));
  Write("PCPROG.FMS", EncodeMarkText("DOWNLOAD C:\\DL\\SERIAL.PAS"));
  settings::Config.StatsBytes = 1000;
  settings::Config.StatsSeconds = 10;
  settings::Config.NonPrimeRate = 3.6;
  fake.Then([this] {
    EXPECT_EQ(Row(3).substr(0, 75),
              "  No. File Name      Type Address       YYMMDD    Bytes Accesses Lib   Cost");
    EXPECT_EQ(Row(4).substr(0, 74), std::string(" 1234 SERIAL.PAS     ") + " B   " +
                                        "KPL20417      910305   120000    17     3   1.20");
    EXPECT_EQ(Row(5).substr(0, 52), "DOWNLOAD  Desc: Interrupt-driven serial port unit   ");
    EXPECT_EQ(Cell(1, 4).attr, ui::Colour(ui::kListColour));
    EXPECT_EQ(Cell(1, 5).attr, ui::Colour(ui::kFormValueColour));
    EXPECT_EQ(Cell(11, 5).attr, ui::Colour(ui::kListColour));
    EXPECT_EQ(Row(7).substr(0, 36), "    KEEP  Desc: Turbo Pascal windows");
    EXPECT_EQ(Row(6).substr(67, 7), "   0.12");
    EXPECT_EQ(NumberOn(3), "1230");
    EXPECT_EQ(NumberOn(4), "");  // below the first record: empty lines
    EXPECT_EQ(Row(21), std::string(80, '\xC4'));
    EXPECT_TRUE(fake.ScreenContains("Ctrl-D Delete free-form file"));
    EXPECT_EQ(ui::ScreenCursorRow(), 5);  // on the mark of the first entry
  });
  fake.PressKey(kEsc);
  MarkFiles();
  EXPECT_TRUE(Entry().ActivityFlags[settings::kFilesMarkedFlag]);
  EXPECT_TRUE(dos::FileExists("PCPROG.FMS"));
  EXPECT_FALSE(dos::FileExists("PCPROG.FFM"));  // made empty for the run, gone again
}

TEST_F(MarkFilesTest, MarksNamingNoFileAreDroppedAndUnreadableTextsKeptWithANotice) {
  WriteTable(kThreeFiles);
  FileRecord lettered = Record(kThreeFiles[0]);
  lettered.SIZE = "12 ab   ";
  Write("PCPROG.FFM", EncodeFileRecord(Record(kThreeFiles[0])) + EncodeFileRecord(lettered));
  Write("PCPROG.FMK", Marks({{1, kKeepMark},
                             {0, kKeepMark},   // names nothing
                             {7, kKeepMark},   // beyond the index
                             {-3, kKeepMark},  // beyond the free-form records
                             {-2, kKeepMark},  // a free-form record that fails the checks
                             {-1, 8},          // "BROWSE"
                             {2, 999},         // beyond the texts
                             {3, 0}}) +        // not a mark text
                          "\x01\x02");         // a record cut short
  Write("PCPROG.FMS", EncodeMarkText("GARBAGE") + EncodeMarkText("BROWSE"));
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("PCPROG.FMK is damaged: 5 marks")); });
  fake.TypeText(" ");
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("PCPROG.FMS is damaged: 2 marks")); });
  fake.TypeText(" ");
  fake.Then([this] {
    EXPECT_EQ(NumberOn(1), "1234");
    EXPECT_EQ(NumberOn(2), "1233");
    EXPECT_EQ(NumberOn(3), "1230");  // the free-form entry
    EXPECT_EQ(Text(9, 1, 8), "  BROWSE");
    EXPECT_EQ(NumberOn(4), "1230");
    EXPECT_EQ(NumberOn(5), "");
  });
  fake.PressKey(kEsc);
  MarkFiles();
  EXPECT_EQ(Bytes("PCPROG.FMK"), Marks({{1, kKeepMark}, {-1, 8}, {2, kKeepMark}, {3, kKeepMark}}));
}

TEST_F(MarkFilesTest, NoCostWithoutTimedDownloads) {
  WriteTable(kThreeFiles);
  Write("PCPROG.FMK", Marks({{3, kKeepMark}}));
  fake.Then([this] { EXPECT_EQ(Row(4).substr(67, 13), std::string(13, ' ')); });
  fake.PressKey(kEsc);
  MarkFiles();
}

TEST_F(MarkFilesTest, KeepBrowseAndDownloadMarksAreWrittenAndAnExistingFileIsLeftAlone) {
  WriteTable(kThreeFiles);
  Write("PCPROG.FMK", Marks({{1, kKeepMark}, {2, kKeepMark}, {3, kKeepMark}}));
  Write("DL\\TPWIND12.ZIP", "precious");
  fake.TypeText("B");  // line 1 browsed; the cursor moves down
  fake.Then([this] {
    EXPECT_EQ(Text(5, 1, 8), "  BROWSE");
    EXPECT_EQ(CursorLine(), 2);
  });
  fake.TypeText("D");
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("C:\\DL\\TPWIND12.ZIP")); });
  fake.TypeText("\r");
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("File already exists!")); });
  fake.TypeText("O");
  fake.Then([this] {
    EXPECT_EQ(Text(7, 1, 8), "DOWNLOAD");
    EXPECT_EQ(CursorLine(), 2);  // D does not move the cursor
  });
  fake.PressScan(scan::kUp);
  fake.TypeText("K");
  fake.Then([this] { EXPECT_EQ(Text(5, 1, 8), "    KEEP"); });
  fake.TypeText("D");  // the DOWNLOAD mark's path is proposed again
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("C:\\DL\\TPWIND12.ZIP")); });
  fake.PressKey(kEsc);
  fake.PressKey(kEsc);
  MarkFiles();
  const std::string download = "DOWNLOAD C:\\DL\\TPWIND12.ZIP";
  EXPECT_EQ(Bytes("PCPROG.FMK"), Marks({{1, kKeepMark}, {2, 7}, {3, kKeepMark}}));
  EXPECT_EQ(Bytes("PCPROG.FMS"), EncodeMarkText("BROWSE") + EncodeMarkText(download));
  EXPECT_EQ(Bytes("DL\\TPWIND12.ZIP"), "precious");  // the download will overwrite it
  EXPECT_TRUE(Entry().ActivityFlags[settings::kFilesMarkedFlag]);
}

TEST_F(MarkFilesTest, LeavingWithoutMarksRemovesTheTextsAndClearsTheFlag) {
  WriteTable(kThreeFiles);
  Write("PCPROG.FMK", Marks({{1, 0}, {2, kKeepMark}}));
  Write("PCPROG.FMS", EncodeMarkText("BROWSE"));
  Entry().ActivityFlags[settings::kFilesMarkedFlag] = true;
  fake.PressScan(scan::kDown);
  fake.TypeText("K");  // the browsed entry kept
  fake.PressKey(kEsc);
  MarkFiles();
  EXPECT_EQ(Bytes("PCPROG.FMK"), Marks({{1, kKeepMark}, {2, kKeepMark}}));
  EXPECT_FALSE(dos::FileExists("PCPROG.FMS"));
  EXPECT_FALSE(Entry().ActivityFlags[settings::kFilesMarkedFlag]);
}

TEST_F(MarkFilesTest, MovingByLineScreenAndEnd) {
  std::vector<Listed> files;
  for (int n = 1; n <= 20; ++n) files.push_back({n, "F.ZIP", "KPL20417", "910301", 10, "x"});
  WriteTable(files);
  ASSERT_TRUE(ConfirmFileMarkOrigin('J'));
  struct Step {
    uint8_t scanCode;
    const char* first;  // the number on line 1
    int line;           // the cursor's line
  };
  fake.Then([this] { EXPECT_EQ(NumberOn(1), "20"); });
  for (int i = 0; i < 8; ++i) fake.PressScan(scan::kDown);
  fake.Then([this] {
    // The eighth step scrolled the list by one entry.
    EXPECT_EQ(NumberOn(1), "19");
    EXPECT_EQ(NumberOn(8), "12");
    EXPECT_EQ(CursorLine(), 8);
  });
  for (Step step :
       {Step{scan::kPgDn, "11", 8}, Step{scan::kPgDn, "8", 8}, Step{scan::kCtrlPgDn, "8", 8},
        Step{scan::kPgUp, "9", 1}, Step{scan::kUp, "10", 1}, Step{scan::kCtrlPgUp, "20", 1},
        Step{scan::kUp, "20", 1}, Step{scan::kCtrlPgDn, "8", 8}}) {
    fake.PressScan(step.scanCode);
    fake.Then([this, step] {
      EXPECT_EQ(NumberOn(1), step.first) << int{step.scanCode};
      EXPECT_EQ(CursorLine(), step.line) << int{step.scanCode};
    });
  }
  fake.Then([this] { EXPECT_EQ(NumberOn(8), "1"); });
  fake.PressKey(kCtrlD);  // a database entry cannot be deleted
  fake.PressKey(kEsc);
  MarkFiles();
  EXPECT_EQ(Bytes("PCPROG.FMK").size(), 20u * kFileMarkRecordSize);
}

TEST_F(MarkFilesTest, AShortListGoesToTheLastLineAndBack) {
  WriteTable(kThreeFiles);
  Write("PCPROG.FMK", Marks({{1, kKeepMark}, {2, kKeepMark}, {3, kKeepMark}}));
  fake.PressScan(scan::kPgDn);
  fake.Then([this] {
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(NumberOn(k), "") << k;
    EXPECT_EQ(NumberOn(6), "1234");
    EXPECT_EQ(NumberOn(8), "1230");
    EXPECT_EQ(CursorLine(), 8);
  });
  fake.PressScan(scan::kPgUp);
  fake.Then([this] {
    EXPECT_EQ(NumberOn(1), "1234");
    EXPECT_EQ(CursorLine(), 1);
  });
  fake.PressKey(kEsc);
  MarkFiles();
}

TEST_F(MarkFilesTest, FreeFormEntriesAreAddedMarkedAndDeleted) {
  ASSERT_TRUE(ConfirmFileMarkOrigin('F'));
  EXPECT_EQ(Bytes("PCPROG.FMK"), "");
  // The empty list opens the add window at once.
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("File name or number:")); });
  fake.TypeText("12\r");
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("File name:")); });
  fake.PressKey(kEsc);  // no download name: the entry stays browsed
  fake.PressKey(kCtrlA);
  fake.TypeText("README.TXT\r");
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("C:\\DL\\README.TXT")); });
  fake.TypeText("\r");
  fake.Then([this] {
    EXPECT_EQ(Text(4, 1, 20), "      README.TXT    ");
    EXPECT_EQ(Text(5, 1, 8), "DOWNLOAD");
    EXPECT_EQ(NumberOn(2), "12");
    EXPECT_EQ(Text(7, 1, 8), "  BROWSE");
  });
  fake.PressScan(scan::kDown);
  fake.PressKey(kCtrlD);  // the entry shown first takes the deleted one's place
  fake.Then([this] {
    EXPECT_EQ(Text(4, 7, 10), "README.TXT");
    EXPECT_EQ(NumberOn(2), "");
    EXPECT_EQ(CursorLine(), 1);
  });
  fake.PressKey(kEsc);
  MarkFiles();

  FileRecord twelve, readme;
  twelve.NUMBER = "   12";
  readme.NAME = "README.TXT    ";
  EXPECT_EQ(Bytes("PCPROG.FFM"), EncodeFileRecord(twelve) + EncodeFileRecord(readme));
  EXPECT_EQ(EncodeFileRecord(twelve)[0], '\0');
  EXPECT_EQ(Bytes("PCPROG.FMK"), Marks({{-2, 14}}));
  EXPECT_EQ(Bytes("PCPROG.FMS"), EncodeMarkText("BROWSE") + EncodeMarkText("BROWSE") +
                                     EncodeMarkText("DOWNLOAD C:\\DL\\README.TXT"));
  EXPECT_FALSE(dos::FileExists("DL\\README.TXT"));  // only the name was asked for
  EXPECT_TRUE(Entry().ActivityFlags[settings::kFilesMarkedFlag]);
}

TEST_F(MarkFilesTest, AnEmptyListStaysForOneMoreKey) {
  ASSERT_TRUE(ConfirmFileMarkOrigin('F'));
  fake.PressKey(kEsc);    // the add window given up
  fake.PressKey(kCtrlA);  // the next key is still the screen's: the window again
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("File name or number:")); });
  fake.PressKey(kEsc);
  fake.TypeText("X");  // still empty: the screen closes
  MarkFiles();
  EXPECT_TRUE(fake.ScreenContains("No. File Name"));
  EXPECT_FALSE(dos::FileExists("PCPROG.FFM"));
  EXPECT_FALSE(dos::FileExists("PCPROG.FMS"));
  EXPECT_TRUE(dos::FileExists("PCPROG.FMK"));
}

TEST_F(MarkFilesTest, AListOfAnotherOriginIsReplacedOnlyWhenTheUserSaysSo) {
  WriteTable(kThreeFiles);
  ASSERT_TRUE(ConfirmFileMarkOrigin('J'));
  EXPECT_EQ(Entry().FileMarkOrigin, 'J');
  EXPECT_EQ(Bytes("PCPROG.FMK"), Marks({{1, kKeepMark}, {2, kKeepMark}, {3, kKeepMark}}));
  Write("PCPROG.FMK", Marks({{1, kKeepMark}, {2, 0}, {3, kKeepMark}}));
  ASSERT_TRUE(ConfirmFileMarkOrigin('J'));  // the same origin: the marks stay
  EXPECT_EQ(Bytes("PCPROG.FMK"), Marks({{1, kKeepMark}, {2, 0}, {3, kKeepMark}}));

  fake.Then([this] {
    EXPECT_TRUE(fake.ScreenContains("Files have already been marked"));
    EXPECT_TRUE(fake.ScreenContains("with the \"J\" option."));
  });
  fake.TypeText("y");  // other keys do nothing
  fake.PressScan(scan::kF10);
  fake.PressKey(kEsc);
  EXPECT_FALSE(ConfirmFileMarkOrigin('F'));
  EXPECT_EQ(Entry().FileMarkOrigin, 'J');
  EXPECT_EQ(Bytes("PCPROG.FMK").size(), 18u);

  fake.TypeText("\r");
  EXPECT_TRUE(ConfirmFileMarkOrigin('F'));
  EXPECT_EQ(Entry().FileMarkOrigin, 'F');
  EXPECT_EQ(Bytes("PCPROG.FMK"), "");

  // The search's list is made on line: until then the old one stays.
  Write("PCPROG.FMK", Marks({{-1, kKeepMark}}));
  fake.TypeText("\r");
  EXPECT_TRUE(ConfirmFileMarkOrigin('S'));
  EXPECT_EQ(Entry().FileMarkOrigin, 'S');
  EXPECT_EQ(Bytes("PCPROG.FMK"), Marks({{-1, kKeepMark}}));
}

TEST_F(MarkFilesTest, SearchGoesDownTheListAndWrapsRound) {
  WriteTable({
      {1001, "ALPHA.ZIP", "KPL20417", "910601", 10, "Star chart maker"},
      {1002, "BETA.ZIP", "MVB55102", "880101", 10, "A star catalogue"},
      {1003, "GAMMA.ZIP", "KPL20417", "010315", 10, "Telescope STAR tools"},
      {1004, "DELTA.ZIP", "TST10001", "910610", 10, "Nothing"},
  });
  ASSERT_TRUE(ConfirmFileMarkOrigin('J'));
  // A free-form entry whose name holds the keyword: it has no date, so it never matches.
  fake.PressKey(kCtrlA);
  fake.TypeText("STARS.ZIP\r");
  fake.PressKey(kEsc);
  fake.PressKey(kCtrlS);  // no criteria yet: nothing happens
  fake.Then([this] { EXPECT_EQ(CursorLine(), 1); });
  fake.TypeText("S");
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("Begin search down")); });
  fake.TypeText("star");
  fake.PressKey(kCtrlS);
  // GAMMA (dated 2001, newer than 1000 days back), then ALPHA; BETA is older than that.
  for (int line : {3, 5, 3}) {
    fake.Then([this, line] { EXPECT_EQ(CursorLine(), line); });
    fake.PressKey(kCtrlS);
  }
  fake.TypeText("S");
  fake.PressScan(scan::kUp);  // from the first field round to the last
  fake.TypeText("ab\r");      // not a number: the field is edited again
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("Days back: ab")); });
  fake.TypeText("30");
  fake.PressKey(kCtrlS);
  fake.Then([this] { EXPECT_EQ(CursorLine(), 3); });  // GAMMA: 2001 is within 30 days back
  fake.TypeText("S");
  fake.TypeText("\r");
  fake.TypeText("kpl\r");  // uploader
  fake.PressKey(kCtrlS);
  fake.Then([this] { EXPECT_EQ(CursorLine(), 5); });  // ALPHA by KPL20417 in June 1991
  fake.PressKey(kEsc);
  MarkFiles();
}

TEST_F(MarkFilesTest, TheScreenIsNotShownWithoutItsFiles) {
  MarkFiles();  // no list
  EXPECT_FALSE(fake.ScreenContains("No. File Name"));
  // A list naming database entries but no database.
  Write("PCPROG.FMK", Marks({{1, kKeepMark}}));
  MarkFiles();
  EXPECT_FALSE(fake.ScreenContains("No. File Name"));
  // A damaged database is reported; its entries cannot be shown.
  Write("PCPROG.DBF", "not a table");
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("PCPROG.DBF is damaged")); });
  fake.PressKey(kEsc);
  MarkFiles();
  EXPECT_FALSE(fake.ScreenContains("No. File Name"));
}

}  // namespace
}  // namespace quillon::library

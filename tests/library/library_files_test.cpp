// The library's own files when they are not as the program left them: a table cut short or
// with a damaged header, an index that is missing, damaged or longer than 10,000 entries; and
// the listing lines the check reads, short ones included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/file_database.h"
#include "library/library_index.h"
#include "library/library_state.h"
#include "library/listing_line.h"
#include "platform/fake/fake_platform.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"
#include "ui/text_utils.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;

// Each test starts from a fake platform made current, one guild house whose work files are named
// PCPROG, a fresh program state and a freshly initialised library. TearDown initialises the
// library again before clearing the platform, so nothing a test loaded carries into the next one.
class LibraryFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetCurrent(&fake);
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    settings::GuildHouses.GuildHouseCount = 1;
    // The file names PCPROG.DBF and PCPROG.IDX used below, and the notice texts the tests expect,
    // rest on this base name.
    settings::GuildHouses.Entry(1).WorkFileBase = "PCPROG";
    settings::state = settings::State{};
    settings::state.CurrentGuildHouse = 1;
    InitialiseLibrary();
  }
  void TearDown() override {
    InitialiseLibrary();
    // Cleared only after the library reset above, so that reset still runs against the fake.
    platform::SetCurrent(nullptr);
  }
  // A table of records with these file numbers.
  static std::string Table(const std::vector<int>& numbers) {
    // The header counts exactly the records written. Each record has a blank deleted flag and its
    // number right-aligned to kNumberWidth, and every other field is left at its default.
    DatabaseHeader header;
    header.RecordCount = static_cast<uint32_t>(numbers.size());
    std::string bytes = EncodeDatabaseHeader(header);
    bytes.reserve(bytes.size() + numbers.size() * kFileRecordSize);
    for (int n : numbers) {
      FileRecord record;
      record.deleted = ' ';
      record.NUMBER = ui::PadLeft(std::to_string(n), kNumberWidth);
      bytes += EncodeFileRecord(record);
    }
    return bytes;
  }
  static std::vector<uint16_t> Loaded() {
    // Freeing first makes each call read the files afresh instead of keeping the index from an
    // earlier call; the caller gets a copy of state.LibraryIndex.
    FreeLibraryIndex();
    LoadLibraryIndex();
    return state.LibraryIndex;
  }

  platform::FakePlatform fake;
  // Declared after fake because members are built in declaration order and the drive is built on
  // the fake.
  quillon::testing::TempDrive drive{fake, "quillon-library"};
};

TEST_F(LibraryFilesTest, ATableCutShortKeepsItsWholeRecordsAndSaysSo) {
  std::string table = Table({1, 2, 3});
  // The table has 322 header bytes and three 90-byte records. Cutting 40 bytes leaves 230 record
  // bytes, which is two whole records and 50 bytes of the third.
  ASSERT_EQ(dos::WriteWholeFile("PCPROG.DBF", table.substr(0, table.size() - 40)), dos::kOk);
  OpenDatabase db;
  std::string problem;
  ASSERT_EQ(OpenFileDatabase(db, "PCPROG.DBF", dos::DosFile::Access::ReadWrite, problem), dos::kOk);
  EXPECT_EQ(db.RecordCount, 2);
  EXPECT_EQ(problem, "it is cut short; its 2 whole records are kept");
  // The next record goes behind the whole ones, over the broken one.
  FileRecord record;
  record.deleted = kActiveRecord;
  record.NUMBER = "    9";
  // The append lands at the third record's place, over the 50 broken bytes. That is why the file
  // ends up at exactly 322 + 3 * 90 bytes.
  ASSERT_EQ(AppendDatabaseRecord(db, record), dos::kOk);
  db.File.Close();
  // The header count is rewritten only after the file is closed. Byte 4, the low byte of the dBASE
  // III record count, then reads 3.
  UpdateDatabaseHeader("PCPROG.DBF");
  std::string bytes;
  ASSERT_EQ(dos::ReadWholeFile("PCPROG.DBF", bytes), dos::kOk);
  EXPECT_EQ(bytes.size(), 322u + 3 * 90);
  EXPECT_EQ(bytes[4], 3);
  // The third record starts at 322 + 180. These seven bytes are its blank flag, the number
  // right-aligned in five characters, and the zero byte that follows it.
  EXPECT_EQ(bytes.substr(322 + 180, 7), std::string("     9\0", 7));
}

TEST_F(LibraryFilesTest, ADamagedHeaderIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    size_t at;
    char byte;
    size_t cut;
    const char* problem;
  };
  for (const Case& c : {
           // The offsets follow the dBASE III header layout. Byte 0 is the version, byte 10 starts
           // the record length, and 32 + 32 * 5 + 11 is the type byte of the sixth field
           // descriptor. The last two cases keep a valid version byte and only cut the file to 100
           // or 10 bytes, both shorter than the header.
           Case{"not dBASE III", 0, 0x30, 0, "it is not a dBASE III table"},
           Case{"other record length", 10, 91, 0, "its records are not the library's"},
           Case{"other field", 32 + 32 * 5 + 11, 'C', 0, "its fields are not the library's"},
           Case{"header cut short", 0, 3, 100, "its header is cut short"},
           Case{"nothing", 0, 3, 10, "its header is cut short"},
       }) {
    // The table is rebuilt on every pass, so each case carries only its own damage; the cut is
    // made after the byte is changed.
    std::string table = Table({1});
    table[c.at] = c.byte;
    if (c.cut > 0) table.resize(c.cut);
    ASSERT_EQ(dos::WriteWholeFile("PCPROG.DBF", table), dos::kOk);
    OpenDatabase db;
    std::string problem;
    EXPECT_EQ(OpenFileDatabase(db, "PCPROG.DBF", dos::DosFile::Access::Read, problem),
              dos::kReadFault)
        << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
    EXPECT_FALSE(db.File.IsOpen()) << c.name;
  }
  // The index of a damaged table is empty, with the message.
  EXPECT_TRUE(Loaded().empty());
  EXPECT_EQ(state.Notices,
            std::vector<std::string>{"PCPROG.DBF is damaged: its header is cut short."});
}

TEST_F(LibraryFilesTest, AMissingOrDamagedIndexIsRebuiltInOrderOfFileNumber) {
  ASSERT_EQ(dos::WriteWholeFile("PCPROG.DBF", Table({20, 7, 31, 12})), dos::kOk);
  // Sorting the table's numbers 20, 7, 31, 12 gives 7 (record 2), 12 (record 4), 20 (record 1) and
  // 31 (record 3).
  const std::vector<uint16_t> byNumber = {2, 4, 1, 3};
  struct Case {
    const char* name;
    std::vector<uint16_t> index;  // empty: no file
    bool rebuilt;
  };
  for (const Case& c : {
           Case{"missing", {}, true},
           Case{"a record twice", {2, 4, 4, 3}, true},
           Case{"a record beyond the table", {2, 4, 1, 5}, true},
           Case{"a record left out", {2, 4, 1}, true},
           Case{"in an order of its own", {4, 3, 2, 1}, false},
       }) {
    // Deleting first gives the "missing" case no file and stops one pass's saved index from
    // reaching the next.
    dos::DeleteFile("PCPROG.IDX");
    if (!c.index.empty()) {
      std::string bytes = EncodeLibraryIndex(c.index);
      if (std::string(c.name) == "a record left out") bytes += '\x01';  // and an odd byte
      ASSERT_EQ(dos::WriteWholeFile("PCPROG.IDX", bytes), dos::kOk);
    }
    // Cleared on each pass so the notice check below sees only this pass's load.
    state.Notices.clear();
    EXPECT_EQ(Loaded(), c.rebuilt ? byNumber : c.index) << c.name;
    EXPECT_EQ(!state.Notices.empty(), c.rebuilt) << c.name;
    // The rebuilt index is saved.
    std::string saved;
    dos::ReadWholeFile("PCPROG.IDX", saved);
    // Whether it was kept or rebuilt, the index on disk decodes to the one now in memory.
    EXPECT_EQ(DecodeLibraryIndex(saved), state.LibraryIndex) << c.name;
  }
}

TEST_F(LibraryFilesTest, AnIndexOfMoreThanTenThousandEntriesLoadsWhole) {
  std::vector<int> numbers;
  std::vector<uint16_t> index;
  // Records are numbered in table order, so the identity index is already in order of file number
  // and needs no rebuild.
  for (int n = 1; n <= 12000; ++n) {
    numbers.push_back(n);
    index.push_back(static_cast<uint16_t>(n));
  }
  ASSERT_EQ(dos::WriteWholeFile("PCPROG.DBF", Table(numbers)), dos::kOk);
  ASSERT_EQ(dos::WriteWholeFile("PCPROG.IDX", EncodeLibraryIndex(index)), dos::kOk);
  EXPECT_EQ(Loaded(), index);
  EXPECT_TRUE(state.Notices.empty());
}

TEST_F(LibraryFilesTest, ATableBeyondWhatMarksCanNameKeepsItsNewestFilesInTheIndex) {
  std::vector<int32_t> numbers;
  // n % 30000 + 1 keeps every number between 1 and 30000, and numbers repeat once the count passes
  // 30000.
  for (int n = 1; n <= kMaxLibraryIndexEntries + 100; ++n) numbers.push_back(n % 30000 + 1);
  std::vector<uint16_t> index = IndexFromFileNumbers(numbers);
  // The index is capped at kMaxLibraryIndexEntries, which is 100 entries fewer than the table has
  // records.
  ASSERT_EQ(static_cast<int32_t>(index.size()), kMaxLibraryIndexEntries);
  EXPECT_TRUE(IndexMatchesTable(index, std::vector<bool>(numbers.size(), true)));
  // The 100 left out are the lowest file numbers.
  for (size_t i = 1; i < index.size(); ++i) {
    // Index entries are 1-based record numbers, and the file numbers they point to never decrease
    // along the index.
    EXPECT_LE(numbers[index[i - 1] - 1], numbers[index[i] - 1]);
  }
  EXPECT_EQ(numbers[index.front() - 1], 51);
}

TEST_F(LibraryFilesTest, RecordsBehindTheTableThatFailTheChecksAreReportedAndNeverUsed) {
  // What a check left (three files and their index), then bytes written over its end: a record
  // with a flag no dBASE record has, one with letters in SIZE and a name that sorts first, and
  // 30 bytes that make no record.
  std::string table = Table({1, 2, 3});
  // A full record length of filler whose first byte, the deleted flag, is neither blank nor '*'.
  std::string flagged(kFileRecordSize, 'x');
  flagged[0] = '\x07';
  FileRecord lettered;
  lettered.deleted = kActiveRecord;
  lettered.NAME = "GARBAGE.BIN";
  lettered.SIZE = "  12ab  ";
  // The header still counts three records, so all of these bytes lie behind the counted ones.
  table += flagged + EncodeFileRecord(lettered) + std::string(30, 'z');
  ASSERT_EQ(dos::WriteWholeFile("PCPROG.DBF", table), dos::kOk);
  ASSERT_EQ(dos::WriteWholeFile("PCPROG.IDX", EncodeLibraryIndex({1, 2, 3})), dos::kOk);

  OpenDatabase db;
  std::string problem;
  ASSERT_EQ(OpenFileDatabase(db, "PCPROG.DBF", dos::DosFile::Access::Read, problem), dos::kOk);
  EXPECT_EQ(problem, "it ends in 30 stray bytes; 2 records fail the checks and are not used");
  FileRecord record;
  // Records are numbered from 1. The third is the last sound one; the two behind it fail the
  // checks and are not read.
  EXPECT_TRUE(ReadDatabaseRecord(db, 3, record));
  EXPECT_FALSE(ReadDatabaseRecord(db, 4, record));
  EXPECT_FALSE(ReadDatabaseRecord(db, 5, record));
  db.File.Close();

  // The index still matches the table's sound records: nothing is rebuilt.
  EXPECT_EQ(Loaded(), (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(state.Notices, std::vector<std::string>{"PCPROG.DBF is damaged: " + problem + "."});
  // Rebuilt without an index, it leaves them out too.
  dos::DeleteFile("PCPROG.IDX");
  EXPECT_EQ(Loaded(), (std::vector<uint16_t>{1, 2, 3}));
}

TEST(FileRecordChecks, RecordsPassWhenTheirFlagNumbersAndTextAreWhatTheFormatAllows) {
  FileRecord sound;
  sound.deleted = kActiveRecord;
  sound.NUMBER = " 1234";
  sound.NAME = "TPWIND12.ZIP  ";
  sound.SIZE = "   12345";
  sound.DOWNLOADS = "   7";
  sound.LIBRARY = " 3";
  sound.DESC = "Windows";  // zero bytes after the text
  struct Case {
    const char* name;
    void (*change)(FileRecord&);
    bool database, freeForm;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"as the check writes it", [](FileRecord&) {}, true, true},
           {"deleted", [](FileRecord& r) { r.deleted = '*'; }, true, true},
           {"a new free-form record", [](FileRecord& r) { r = FileRecord{}; }, false, true},
           {"another flag", [](FileRecord& r) { r.deleted = 'Q'; }, false, false},
           {"numbers empty", [](FileRecord& r) { r.SIZE = r.DOWNLOADS = "    "; }, true, true},
           {"a signed decimal", [](FileRecord& r) { r.SIZE = "  -12.50"; }, true, true},
           {"letters in a number", [](FileRecord& r) { r.DOWNLOADS = " 1x7"; }, false, false},
           {"a blank inside a number", [](FileRecord& r) { r.SIZE = "  12 345"; }, false, false},
           {"only a sign", [](FileRecord& r) { r.LIBRARY = " -"; }, false, false},
           {"a control character in a name", [](FileRecord& r) { r.NAME[3] = '\r'; }, false, false},
           {"DEL in the description", [](FileRecord& r) { r.DESC[0] = 0x7F; }, false, false},
       }) {
    // Each case changes its own copy of the sound record, and the changed record is checked as a
    // table record and as a free-form one.
    FileRecord record = sound;
    c.change(record);
    const std::string bytes = EncodeFileRecord(record);
    EXPECT_EQ(PassesRecordChecks(bytes, false), c.database) << c.name;
    EXPECT_EQ(PassesRecordChecks(bytes, true), c.freeForm) << c.name;
  }
  // 89 bytes, one short of a whole record, fail even when every field is sound.
  EXPECT_FALSE(PassesRecordChecks(EncodeFileRecord(sound).substr(0, 89), false));
}

TEST(ListingLine, FileLinesGiveTheirColumnsAndShortLinesBlanks) {
  struct Case {
    const char* name;
    std::string line;
    bool file;
    std::vector<std::string>
        fields;  // NUMBER, NAME, TYPE, UPLOADER, ULDATE, SIZE, DOWNLOADS, LIBRARY
  };
  // The columns run number 5, new-today mark 1, name 14, 11 blanks, type 2, uploader 13 and date
  // 6. That adds up to 52, which is why substr(0, 52) cuts right after the date.
  const std::string full =
      " 1234*"
      "TPWIND12.ZIP  " +
      std::string(11, ' ') + "B " +
      "MVB55102     "
      "911213"
      "   12345"
      "   "
      "   7"
      "  "
      " 3";
  // A size with letters in it comes back blank while the columns around it are kept. A number of
  // 32767, a heading or a menu choice is no file line at all.
  for (const Case& c : {
           Case{"whole, new today",
                full,
                true,
                {" 1234", "TPWIND12.ZIP  ", "B", "MVB55102     ", "911213", "   12345", "   7",
                 " 3"}},
           Case{"cut after the date",
                full.substr(0, 52),
                true,
                {" 1234", "TPWIND12.ZIP  ", "B", "MVB55102     ", "911213", "        ", "    ",
                 "  "}},
           Case{"only a number",
                "   17",
                true,
                {"   17", "              ", " ", "             ", "      ", "        ", "    ",
                 "  "}},
           Case{"letters in a number",
                full.substr(0, 52) + "   12x45"
                                     "   "
                                     "   7"
                                     "  "
                                     " 3",
                true,
                {" 1234", "TPWIND12.ZIP  ", "B", "MVB55102     ", "911213", "        ", "   7",
                 " 3"}},
           Case{"number too high", "32767 X", false, {}},
           Case{"a heading", "  No. File name", false, {}},
           Case{"a choice", "  [2] List the files", false, {}},
       }) {
    std::string line = ListingLine(c.line);
    int32_t number = 0;
    ASSERT_EQ(IsFileLine(line, number), c.file) << c.name;
    if (!c.file) continue;
    FileRecord record = RecordFromFileLine(line);
    // A record taken from a listing always carries a blank deleted flag.
    EXPECT_EQ(record.deleted, ' ') << c.name;
    for (size_t f = 0; f < c.fields.size(); ++f) {
      // kFileFields is a table of member pointers in the same order as the fields comment of Case.
      EXPECT_EQ(record.*kFileFields[f].field, c.fields[f])
          << c.name << " field " << kFileFields[f].name;
    }
    // A listing line carries no description, so DESC is 36 zero bytes.
    EXPECT_EQ(record.DESC, std::string(36, '\0')) << c.name;
  }
}

TEST(ListingLine, TheDescriptionIsCutTo36AndFilledWithZeroBytes) {
  FileRecord record;
  // Only the exact prefix "Desc:" is taken, and the blanks after it are dropped.
  EXPECT_FALSE(TakeDescription("Description: no", record));
  ASSERT_TRUE(TakeDescription("Desc:   Short one", record));
  EXPECT_EQ(record.DESC, "Short one" + std::string(27, '\0'));
  ASSERT_TRUE(TakeDescription("Desc: A description that runs on well past thirty-six", record));
  // The text is cut to exactly 36 characters, ending at "past".
  EXPECT_EQ(record.DESC, "A description that runs on well past");
}

}  // namespace
}  // namespace quillon::library

// The file database against a real peer: Debian's python3-dbfread reads every record and field
// of a table the program wrote, and a table written on the python side (by struct, as any
// dBASE III writer lays it out: a 321-byte header and the end-of-file byte) opens in the
// program.
#include <gtest/gtest.h>

#include <string>

#include "library/dbfread_runner.h"
#include "library/file_database.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_drive.h"
#include "ui/text_utils.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;

// Fills every text field out to its width constant with spaces, so the tests can pass values
// unpadded, while the description is filled with NUL bytes to kDescriptionWidth; ULDATE is kept
// exactly as given.
FileRecord Record(const char* number, const char* name, char type, const char* uploader,
                  const char* date, const char* size, const char* downloads, const char* library,
                  const char* desc) {
  FileRecord r;
  r.deleted = kActiveRecord;
  r.NUMBER = ui::PadRight(number, kNumberWidth);
  r.NAME = ui::PadRight(name, kNameWidth);
  r.TYPE = std::string(1, type);
  r.UPLOADER = ui::PadRight(uploader, kUploaderWidth);
  r.ULDATE = date;
  r.SIZE = ui::PadRight(size, kSizeWidth);
  r.DOWNLOADS = ui::PadRight(downloads, kDownloadsWidth);
  r.LIBRARY = ui::PadRight(library, kLibraryWidth);
  r.DESC = desc;
  r.DESC.resize(kDescriptionWidth, '\0');
  return r;
}

// Each test runs on the fake platform, and the python scripts run in the TempDrive's root, which
// is where the tables land. The fake is declared before the drive because the drive is constructed
// from it. SetUp skips the test when PythonWithDbfread returns "".
class DbfInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetCurrent(&fake);
    python = PythonWithDbfread();
    if (python.empty()) GTEST_SKIP() << "python3 cannot import dbfread (Debian's python3-dbfread)";
  }
  void TearDown() override { platform::SetCurrent(nullptr); }

  platform::FakePlatform fake;
  quillon::testing::TempDrive drive{fake, "quillon-dbf"};
  std::string python;
};

// The two records cover both a full listing line and one whose numeric fields are blank.
TEST_F(DbfInteropTest, DbfreadReadsEveryRecordAndFieldTheProgramWrote) {
  ASSERT_EQ(CreateFileDatabase("PCPROG.DBF"), dos::kOk);
  OpenDatabase db;
  std::string problem;
  ASSERT_EQ(OpenFileDatabase(db, "PCPROG.DBF", dos::DosFile::Access::ReadWrite, problem), dos::kOk);
  ASSERT_EQ(AppendDatabaseRecord(
                db, Record(" 1234", "TPWIND12.ZIP", 'B', "MVB55102", "911213", "   12345", "   7",
                           " 3", "Text windows unit for Turbo Pascal 5")),
            dos::kOk);
  // Blank numbers (a short listing line) and a short description.
  ASSERT_EQ(AppendDatabaseRecord(db, Record("    7", "README.TXT", 'T', "KPL20417", "900115", "",
                                            "", "", "Read me")),
            dos::kOk);
  // The file is closed and its header updated before python reads it, so dbfread sees both records
  // and the table's date.
  db.File.Close();
  UpdateDatabaseHeader("PCPROG.DBF");

  // cp437 is passed so that dbfread decodes the character fields with that code page.
  std::string output = RunPython(python, drive.Root(), R"py(
from dbfread import DBF
table = DBF('PCPROG.DBF', encoding='cp437')
print(len(table), table.date)
print([f.name for f in table.fields])
for record in table:
    print(repr(list(record.values())))
)py");
  // dbfread returns numeric fields as ints, blank numeric fields as None, and character fields
  // with their leading spaces kept and their trailing padding stripped.
  EXPECT_EQ(output,
            "2 1991-06-14\n"
            "['NUMBER', 'NAME', 'TYPE', 'UPLOADER', 'ULDATE', 'SIZE', 'DOWNLOADS', 'LIBRARY', "
            "'DESC']\n"
            "[' 1234', 'TPWIND12.ZIP', 'B', 'MVB55102', '911213', 12345, 7, 3, "
            "'Text windows unit for Turbo Pascal 5']\n"
            "['    7', 'README.TXT', 'T', 'KPL20417', '900115', None, None, None, 'Read me']\n");
}

// The python side packs a header in the struct layout '<BBBBIHH20x': version byte 3, a date, the
// record count, a header length of 32 + 32*9 + 1 = 321 and a record length of 90. That is followed
// by 32-byte field descriptors and a single carriage return. Each row is a space flag plus fields
// left-justified to their lengths, 1+5+14+1+13+6+8+4+2+36 = 90 bytes, and the file ends with 0x1A.
TEST_F(DbfInteropTest, ATableWrittenOnThePythonSideOpensInTheProgram) {
  std::string output = RunPython(python, drive.Root(), R"py(
import struct
fields = [('NUMBER', 'C', 5), ('NAME', 'C', 14), ('TYPE', 'C', 1), ('UPLOADER', 'C', 13),
          ('ULDATE', 'C', 6), ('SIZE', 'N', 8), ('DOWNLOADS', 'N', 4), ('LIBRARY', 'N', 2),
          ('DESC', 'C', 36)]
rows = [(' 1240', 'SERIAL.PAS', 'T', 'MVB55102', '911110', '    2048', '  12', ' 1',
         'Interrupt-driven serial port unit'),
        ('   15', 'OLD.ARC', 'B', 'TST10001', '880301', '  100000', '9999', '12', 'An old one')]
header = struct.pack('<BBBBIHH20x', 3, 91, 12, 1, len(rows), 32 + 32 * len(fields) + 1, 90)
for name, kind, length in fields:
    header += struct.pack('<11sc4xBB14x', name.encode(), kind.encode(), length, 0)
header += b'\r'
body = b''
for row in rows:
    body += b' ' + b''.join(value.ljust(length).encode()
                            for value, (_, _, length) in zip(row, fields))
open('OTHER.DBF', 'wb').write(header + body + b'\x1a')
from dbfread import DBF
print(len(DBF('OTHER.DBF')))
)py");
  // Checking dbfread's count first shows the hand-built file is a table a peer accepts before the
  // program opens it.
  ASSERT_EQ(output, "2\n");
  OpenDatabase db;
  std::string problem;
  ASSERT_EQ(OpenFileDatabase(db, "OTHER.DBF", dos::DosFile::Access::Read, problem), dos::kOk);
  EXPECT_EQ(problem, "");
  // The header length is taken from the file as 321, not assumed, so the records are found right
  // after the field terminator.
  EXPECT_EQ(db.HeaderLength, 321);
  ASSERT_EQ(db.RecordCount, 2);
  FileRecord record;
  ASSERT_TRUE(ReadDatabaseRecord(db, 1, record));
  EXPECT_EQ(record.NUMBER, " 1240");
  // Fields read back keep the space padding python wrote. The description is padded with spaces
  // here, whereas Record pads it with NULs.
  EXPECT_EQ(record.NAME, "SERIAL.PAS    ");
  EXPECT_EQ(record.SIZE, "    2048");
  EXPECT_EQ(record.DESC, "Interrupt-driven serial port unit   ");
  ASSERT_TRUE(ReadDatabaseRecord(db, 2, record));
  EXPECT_EQ(record.LIBRARY, "12");
  // Record 3 is past the header's count of 2, so the read fails.
  EXPECT_FALSE(ReadDatabaseRecord(db, 3, record));

  // A record appended goes where the end-of-file byte was; dbfread reads all three.
  db.File.Close();
  // The table is reopened for writing so the append can go where the end-of-file byte was.
  ASSERT_EQ(OpenFileDatabase(db, "OTHER.DBF", dos::DosFile::Access::ReadWrite, problem), dos::kOk);
  ASSERT_EQ(AppendDatabaseRecord(
                db, Record("   16", "NEW.ZIP", 'B', "HRQ93861", "911214", "1", "0", "1", "New")),
            dos::kOk);
  db.File.Close();
  UpdateDatabaseHeader("OTHER.DBF");
  // dbfread strips the padding, so the names compare without trailing spaces.
  EXPECT_EQ(RunPython(python, drive.Root(),
                      "from dbfread import DBF\nprint([r['NAME'] for r in DBF('OTHER.DBF')])\n"),
            "['SERIAL.PAS', 'OLD.ARC', 'NEW.ZIP']\n");
}

// Bytes written over a table: dbfread skips a record whose deletion flag no dBASE record has,
// as the program does, and both take the records around it; the program then appends behind
// it, and dbfread finds the new record too.
TEST_F(DbfInteropTest, ARecordWithAForeignFlagIsSkippedByBothAndTheTableGoesOn) {
  // The table starts with one good record, which is closed before its bytes are read back.
  ASSERT_EQ(CreateFileDatabase("PCPROG.DBF"), dos::kOk);
  OpenDatabase db;
  std::string problem;
  ASSERT_EQ(OpenFileDatabase(db, "PCPROG.DBF", dos::DosFile::Access::ReadWrite, problem), dos::kOk);
  ASSERT_EQ(AppendDatabaseRecord(db, Record(" 1233", "TPWIND12.ZIP", 'B', "MVB55102", "910302",
                                            "   12345", "   7", " 3", "Windows")),
            dos::kOk);
  db.File.Close();
  // Flag 0xA5 is neither the active nor the deleted flag. The record's encoded bytes are appended
  // straight after the file's current bytes, with no header update.
  FileRecord damaged = Record(" 9999", "GARBAGE.BIN", 'B', "X", "000000", "1", "1", "1", "x");
  damaged.deleted = static_cast<char>(0xA5);
  std::string table;
  ASSERT_EQ(dos::ReadWholeFile("PCPROG.DBF", table), dos::kOk);
  ASSERT_EQ(dos::WriteWholeFile("PCPROG.DBF", table + EncodeFileRecord(damaged)), dos::kOk);

  ASSERT_EQ(OpenFileDatabase(db, "PCPROG.DBF", dos::DosFile::Access::ReadWrite, problem), dos::kOk);
  // Opening succeeds but reports the one rejected record in `problem`.
  EXPECT_EQ(problem, "1 record fails the checks and is not used");
  // The new record goes behind the damaged one, as record 3.
  ASSERT_EQ(AppendDatabaseRecord(db, Record(" 1234", "SERIAL.PAS", 'T', "KPL20417", "910305",
                                            "  120000", "  17", " 3", "Serial port unit")),
            dos::kOk);
  FileRecord record;
  // Record 2, the damaged one, cannot be read, while the records on either side of it can.
  EXPECT_TRUE(ReadDatabaseRecord(db, 1, record));
  EXPECT_FALSE(ReadDatabaseRecord(db, 2, record));
  EXPECT_TRUE(ReadDatabaseRecord(db, 3, record));
  db.File.Close();
  // Only after the header update does dbfread see the table, and it skips the foreign-flagged
  // record just as the program does.
  UpdateDatabaseHeader("PCPROG.DBF");
  EXPECT_EQ(RunPython(python, drive.Root(),
                      "from dbfread import DBF\nprint([r['NAME'] for r in DBF('PCPROG.DBF')])\n"),
            "['TPWIND12.ZIP', 'SERIAL.PAS']\n");
}

}  // namespace
}  // namespace quillon::library

/*
 * Checks the byte layouts and files behind file marks. A mark record is 6 bytes, a 16-bit position
 * followed by a 32-bit value, little-endian, and a mark text is a one-byte length followed by at
 * most 255 characters. A FileRecord encodes to fixed offsets and decodes back byte for byte. The
 * file tests show that marks are written in place by 1-based number with gaps filled by KEEP
 * marks, that texts are appended and found by their byte offset, and that free-form records are
 * appended whole.
 */
#include "library/file_mark_files.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "support/temp_drive.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;

TEST(FileMarkCodecTest, RecordsAndTextsAreLittleEndianFieldByField) {
  // -3 encodes as FD FF and kKeepMark as four 0xFF bytes.
  EXPECT_EQ(EncodeFileMark({-3, kKeepMark}), std::string("\xFD\xFF\xFF\xFF\xFF\xFF", 6));
  // 258 is 0x0102, stored low byte first as 02 01; 0x01020304 is stored as 04 03 02 01.
  EXPECT_EQ(EncodeFileMark({258, 0x01020304}), std::string("\x02\x01\x04\x03\x02\x01", 6));
  EXPECT_EQ(DecodeFileMark(std::string("\xFD\xFF\x10\x00\x00\x00", 6)), (FileMarkRecord{-3, 16}));
  // The length prefix 0x11 is 17, the length of the text.
  EXPECT_EQ(EncodeMarkText("DOWNLOAD C:\\X.ZIP"),
            "\x11"
            "DOWNLOAD C:\\X.ZIP");
  // 300 characters are cut to 255, plus one prefix byte, giving 256.
  EXPECT_EQ(EncodeMarkText(std::string(300, 'x')).size(), 256u);
}

TEST(FileMarkCodecTest, AFileRecordKeepsItsFieldsInPlace) {
  FileRecord record;
  record.deleted = ' ';
  record.NUMBER = " 1234";
  record.NAME = "TELESCOP.ZIP";
  record.TYPE = "B";
  record.UPLOADER = "KPL20417";
  record.ULDATE = "910301";
  record.SIZE = "  120000";
  record.DOWNLOADS = "  17";
  record.LIBRARY = " 3";
  record.DESC = "Telescope making notes";
  std::string bytes = EncodeFileRecord(record);
  ASSERT_EQ(bytes.size(), kFileRecordSize);
  // Byte 0 is the deletion flag, so NUMBER occupies bytes 1 to 5.
  EXPECT_EQ(bytes.substr(0, 6), "  1234");
  // Short fields are filled with NUL bytes, here 12 characters plus 2 NULs.
  EXPECT_EQ(bytes.substr(6, 14), std::string("TELESCOP.ZIP\0\0", 14));
  EXPECT_EQ(bytes.substr(20, 1), "B");
  EXPECT_EQ(bytes.substr(34, 6), "910301");
  EXPECT_EQ(bytes.substr(40, 8), "  120000");
  EXPECT_EQ(bytes.substr(52, 2), " 3");
  EXPECT_EQ(bytes.substr(54, 22), "Telescope making notes");
  // DESC runs from byte 54 to byte 89; its 22 characters leave the last byte NUL.
  EXPECT_EQ(bytes[89], '\0');
  // Decoding keeps the bytes as stored; the padding is part of the field.
  FileRecord back = DecodeFileRecord(bytes);
  EXPECT_EQ(EncodeFileRecord(back), bytes);
  EXPECT_EQ(back.NAME, std::string("TELESCOP.ZIP\0\0", 14));
  EXPECT_EQ(FieldText(back.NAME), "TELESCOP.ZIP");
  // FieldText drops trailing spaces and NULs, even when mixed, but keeps an inner space.
  EXPECT_EQ(FieldText(std::string("A B  \0 \0", 8)), "A B");
  // Input too short for a record decodes to NUL-filled fields rather than failing.
  EXPECT_EQ(DecodeFileRecord("x").NAME, std::string(14, '\0'));
}

class FileMarkFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetCurrent(&fake); }
  void TearDown() override { platform::SetCurrent(nullptr); }
  std::string Bytes(const std::string& name) {
    std::string bytes;
    dos::ReadWholeFile(name, bytes);
    return bytes;
  }
  platform::FakePlatform fake;
  quillon::testing::TempDrive drive{fake, "quillon-marks"};
};

TEST_F(FileMarkFilesTest, MarksAreReadAndWrittenInPlaceWithoutHoles) {
  dos::DosFile marks;
  ASSERT_EQ(marks.Create("PCPROG.FMK"), dos::kOk);
  ASSERT_EQ(WriteFileMark(marks, 1, {-1, kKeepMark}), dos::kOk);
  // Record 3 past the end: record 2 comes first, a KEEP mark.
  ASSERT_EQ(WriteFileMark(marks, 3, {-3, 7}), dos::kOk);
  // RecordCount counts 6-byte records, so three marks give 3.
  EXPECT_EQ(RecordCount(marks, kFileMarkRecordSize), 3);
  EXPECT_EQ(Bytes("PCPROG.FMK"), EncodeFileMark({-1, kKeepMark}) + EncodeFileMark({-2, kKeepMark}) +
                                     EncodeFileMark({-3, 7}));
  // Rewriting record 1 changes it in place without adding a record.
  ASSERT_EQ(WriteFileMark(marks, 1, {-1, 0}), dos::kOk);
  FileMarkRecord record;
  ASSERT_TRUE(ReadFileMark(marks, 1, record));
  EXPECT_EQ(record, (FileMarkRecord{-1, 0}));
  // Numbers are 1-based, so both 0 and a number past the end fail.
  EXPECT_FALSE(ReadFileMark(marks, 4, record));
  EXPECT_FALSE(ReadFileMark(marks, 0, record));
}

TEST_F(FileMarkFilesTest, MarkTextsAreAppendedAndFoundByOffset) {
  dos::DosFile texts;
  ASSERT_EQ(texts.Create("PCPROG.FMS"), dos::kOk);
  int32_t first = -5, second = -5;
  ASSERT_EQ(AppendMarkText(texts, "BROWSE", first), dos::kOk);
  ASSERT_EQ(AppendMarkText(texts, "DOWNLOAD C:\\DL\\A.ZIP", second), dos::kOk);
  EXPECT_EQ(first, 0);
  // The first text takes 1 + 6 = 7 bytes, so the second starts at offset 7.
  EXPECT_EQ(second, 7);
  EXPECT_EQ(ReadMarkText(texts, second), "DOWNLOAD C:\\DL\\A.ZIP");
  EXPECT_EQ(ReadMarkText(texts, first), "BROWSE");
  // kKeepMark is answered with "KEEP" without reading the file.
  EXPECT_EQ(ReadMarkText(texts, kKeepMark), "KEEP");
  // Past the end, or a length that runs past it: nothing.
  EXPECT_EQ(ReadMarkText(texts, 1000), "");
  // An empty text writes only a zero length byte at `cut`. That byte is then replaced with a
  // length of 9, followed by only the 4 bytes of "PART".
  int32_t cut = 0;
  ASSERT_EQ(AppendMarkText(texts, "", cut), dos::kOk);
  ASSERT_EQ(texts.Seek(cut), dos::kOk);
  ASSERT_EQ(texts.Write("\x09PART", 5), dos::kOk);
  EXPECT_EQ(ReadMarkText(texts, cut), "");
}

TEST_F(FileMarkFilesTest, FreeFormRecordsAreAppendedWhole) {
  dos::DosFile records;
  ASSERT_EQ(records.Create("PCPROG.FFM"), dos::kOk);
  FileRecord one;
  one.NAME = "ONE.ZIP";
  // Seven stray bytes already sit in the file before the append.
  ASSERT_EQ(records.Write("partial", 7), dos::kOk);  // a record cut short by an earlier failure
  ASSERT_EQ(AppendFreeFormRecord(records, one), dos::kOk);
  // Despite the stray bytes, the file holds one whole record, readable as record 1.
  EXPECT_EQ(RecordCount(records, kFileRecordSize), 1);
  FileRecord back;
  ASSERT_TRUE(ReadFreeFormRecord(records, 1, back));
  EXPECT_EQ(FieldText(back.NAME), "ONE.ZIP");
  back.NAME = "unchanged";
  // A failed read leaves the output record untouched.
  EXPECT_FALSE(ReadFreeFormRecord(records, 2, back));
  EXPECT_EQ(back.NAME, "unchanged");
}

}  // namespace
}  // namespace quillon::library

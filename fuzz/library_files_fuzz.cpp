// Feeds arbitrary bytes as a GuildHouse's library files: the file database (.DBF), its order
// index (.IDX) and the file mark list (.FMK, .FMS, .FFM), cut from the input by fuzz_input.h.
// The table opens or is refused; the index loaded names distinct records that pass the
// table's checks; the mark list checked names only files that are there, with mark texts the
// download step knows, and a second check finds nothing more to drop.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz_input.h"
#include "library/file_database.h"
#include "library/file_mark_check.h"
#include "library/file_mark_files.h"
#include "library/library_index.h"
#include "library/library_state.h"
#include "platform/dos_files.h"
#include "support/temp_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  using namespace quillon::library;
  namespace dos = platform::dos;
  static platform::FakePlatform fake;
  static quillon::testing::TempDrive drive{fake, "quillon-library-fuzz"};
  fuzz::StartWithPcProgrammers(fake);
  InitialiseLibrary();
  const std::vector<std::string> parts = fuzz::InputParts(data, size, 5);
  // A table starts with its header, which random bytes seldom make: the first bit of the input
  // puts one in front.
  std::string table = parts[0];
  if (size > 0 && (data[0] & 1)) {
    DatabaseHeader header;
    header.RecordCount = static_cast<uint32_t>(table.size() / kFileRecordSize);
    table = EncodeDatabaseHeader(header) + table;
  }
  const char* names[] = {"PCPROG.DBF", "PCPROG.IDX", "PCPROG.FMK", "PCPROG.FMS", "PCPROG.FFM"};
  for (size_t k = 0; k < 5; ++k) {
    if (dos::WriteWholeFile(names[k], k == 0 ? table : parts[k]) != dos::kOk) std::abort();
  }

  OpenDatabase& db = state.Database;
  std::string problem;
  const bool haveTable =
      OpenFileDatabase(db, "PCPROG.DBF", dos::DosFile::Access::Read, problem) == dos::kOk;
  LoadLibraryIndex();
  std::set<uint16_t> named;
  for (uint16_t entry : state.LibraryIndex) {
    FileRecord record;
    if (!haveTable || !named.insert(entry).second || !ReadDatabaseRecord(db, entry, record))
      std::abort();
  }

  dos::DosFile marks, texts, freeForm;
  if (marks.Open("PCPROG.FMK", dos::DosFile::Access::ReadWrite) != dos::kOk ||
      texts.Open("PCPROG.FMS", dos::DosFile::Access::Read) != dos::kOk ||
      freeForm.Open("PCPROG.FFM", dos::DosFile::Access::Read) != dos::kOk)
    std::abort();
  CheckFileMarkList(marks, texts, freeForm, haveTable);
  std::string checked;
  if (marks.Seek(0) != dos::kOk || dos::ReadWholeFile(marks, checked) != dos::kOk) std::abort();
  FileMarkFaults faults;
  const int32_t indexCount = haveTable ? state.LibraryIndexCount() : -1;
  if (CheckedFileMarks(checked, parts[3], parts[4], indexCount, faults) != checked || faults.Any())
    std::abort();
  for (size_t at = 0; at < checked.size(); at += kFileMarkRecordSize) {
    FileMarkRecord mark = DecodeFileMark(std::string_view(checked).substr(at));
    std::string text = ReadMarkText(texts, mark.markRef);
    if (text != kKeepText && text != "BROWSE" && !text.starts_with("DOWNLOAD ")) std::abort();
  }
  TakeNotices();
  FreeLibraryIndex();
  db.File.Close();
  platform::SetCurrent(nullptr);
  return 0;
}

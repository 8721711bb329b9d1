/*
 * Keeps the in-memory order index in step with the file database. LoadLibraryIndex decodes the
 * .IDX bytes into 16-bit record numbers and opens the .DBF. It keeps the entries only when
 * IndexMatchesTable accepts them against the table's per-record check flags. Otherwise it reads
 * each record's file number, builds a new index ordered by file number, notes the problem and
 * saves the new index. LibraryIndexLoaded gates the save and the free, and makes a second load do
 * nothing until the index is freed.
 */
#include "library/library_index.h"

#include <algorithm>
#include <numeric>

#include "library/file_database.h"
#include "library/library_state.h"
#include "platform/dos_files.h"
#include "ui/record_codec.h"
#include "ui/text_utils.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;

// The temporary file beside the index while it is written.
constexpr const char* kIndexTempExtension = ".$IX";

// The file numbers of every whole record of the open table, -1 where one is not a number and
// kUnusedRecord where a record fails the checks.
std::vector<int32_t> ReadFileNumbers(OpenDatabase& db) {
  std::vector<int32_t> numbers;
  std::string bytes;
  // A failed seek or read gives no numbers, so IndexFromFileNumbers builds an empty index.
  if (db.File.Seek(db.HeaderLength) != dos::kOk || dos::ReadWholeFile(db.File, bytes) != dos::kOk) {
    return numbers;
  }
  numbers.reserve(static_cast<size_t>(db.RecordCount));
  for (int32_t n = 0; n < db.RecordCount; ++n) {
    size_t at = static_cast<size_t>(n) * kFileRecordSize;
    // A short last record ends the list early, so the later records get no number and are left out
    // of a rebuilt index.
    if (at + kFileRecordSize > bytes.size()) break;
    int32_t number = -1;
    // A record failing the checks is marked kUnusedRecord and dropped later; a sound record whose
    // number does not parse gets -1, which sorts ahead of any non-negative file number.
    if (!db.Sound[static_cast<size_t>(n)]) {
      number = kUnusedRecord;
    } else if (!FileNumber(DecodeFileRecord(std::string_view(bytes).substr(at, kFileRecordSize)),
                           number)) {
      number = -1;
    }
    numbers.push_back(number);
  }
  return numbers;
}

}  // namespace

std::string EncodeLibraryIndex(const std::vector<uint16_t>& entries) {
  ui::RecordWriter out;
  for (uint16_t entry : entries) out.U16(entry);
  return out.Bytes();
}

std::vector<uint16_t> DecodeLibraryIndex(std::string_view bytes) {
  std::vector<uint16_t> entries;
  entries.reserve(bytes.size() / 2);
  ui::RecordReader in(bytes);
  while (in.Remaining() >= 2) entries.push_back(in.U16());
  return entries;
}

bool IndexMatchesTable(const std::vector<uint16_t>& entries, const std::vector<bool>& sound) {
  const auto soundCount = static_cast<int32_t>(std::count(sound.begin(), sound.end(), true));
  // With 40,000 sound records the index must hold exactly 32,767 entries; with 5, exactly 5.
  if (static_cast<int32_t>(entries.size()) != std::min(soundCount, kMaxLibraryIndexEntries)) {
    return false;
  }
  // Flags are indexed by record number (1..size), hence one spare slot; entry 0, an entry past the
  // table, a failing record or a repeat rejects the index.
  std::vector<bool> seen(sound.size() + 1, false);
  for (uint16_t entry : entries) {
    if (entry < 1 || size_t{entry} > sound.size() || !sound[entry - 1u] || seen[entry])
      return false;
    seen[entry] = true;
  }
  return true;
}

std::vector<uint16_t> IndexFromFileNumbers(const std::vector<int32_t>& numbers) {
  std::vector<uint16_t> entries(std::min<size_t>(numbers.size(), kMaxDatabaseRecords));
  std::iota(entries.begin(), entries.end(), uint16_t{1});
  std::erase_if(entries, [&numbers](uint16_t n) { return numbers[n - 1] == kUnusedRecord; });
  // The sort is stable, so equal file numbers keep record order: numbers {7, 3, unused, 3} give
  // entries 2, 4, 1.
  std::stable_sort(entries.begin(), entries.end(),
                   [&numbers](uint16_t a, uint16_t b) { return numbers[a - 1] < numbers[b - 1]; });
  // Trimming removes from the front, which drops the lowest file numbers.
  TrimLibraryIndex(entries);
  return entries;
}

int32_t TrimLibraryIndex(std::vector<uint16_t>& entries) {
  // With 32,770 entries, excess is 3: the first three go and 3 is returned.
  int32_t excess = static_cast<int32_t>(entries.size()) - kMaxLibraryIndexEntries;
  if (excess <= 0) return 0;
  entries.erase(entries.begin(), entries.begin() + excess);
  return excess;
}

void LoadLibraryIndex() {
  // The flag is set before reading, so a failed load is not retried until FreeLibraryIndex or
  // InitialiseLibrary clears it.
  if (state.LibraryIndexLoaded) return;
  state.LibraryIndexLoaded = true;
  state.LibraryIndex.clear();
  std::string bytes;
  // A missing or unreadable file leaves the bytes empty, which decodes to no entries.
  bool present = dos::ReadWholeFile(settings::CurrentWorkFile(".IDX"), bytes) == dos::kOk;
  std::vector<uint16_t> entries = DecodeLibraryIndex(bytes);

  OpenDatabase db;
  std::string problem;
  int error =
      OpenFileDatabase(db, settings::CurrentWorkFile(".DBF"), dos::DosFile::Access::Read, problem);
  if (!problem.empty())
    NoteProblem(ui::DamagedFileNotice(settings::CurrentWorkFile(".DBF"), problem));
  // Without a table the index stays empty but counts as loaded, and nothing is saved.
  if (error != dos::kOk) return;  // no table: no files to show
  if (IndexMatchesTable(entries, db.Sound)) {
    state.LibraryIndex = std::move(entries);
    return;
  }
  state.LibraryIndex = IndexFromFileNumbers(ReadFileNumbers(db));
  db.File.Close();
  // A missing index for an empty table is rebuilt without a notice.
  if (present || db.RecordCount > 0) {
    NoteProblem(settings::CurrentWorkFile(".IDX") +
                (present ? " did not match " : " was missing for ") +
                settings::CurrentWorkFile(".DBF") + "; it was rebuilt in order of file number.");
  }
  SaveLibraryIndex();
}

void SaveLibraryIndex() {
  // When the index is not loaded, nothing is written, so an empty unloaded index never replaces
  // the file.
  if (!state.LibraryIndexLoaded) return;
  dos::WriteWholeFileThrough(settings::CurrentEntry().WorkFileBase + kIndexTempExtension,
                             settings::CurrentWorkFile(".IDX"),
                             EncodeLibraryIndex(state.LibraryIndex));
}

void FreeLibraryIndex() {
  if (!state.LibraryIndexLoaded) return;
  state.LibraryIndex.clear();
  state.LibraryIndex.shrink_to_fit();
  state.LibraryIndexLoaded = false;
}

}  // namespace quillon::library

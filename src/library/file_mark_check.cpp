/*
 * Checks the file mark list against the texts and files it refers to and rewrites it when anything
 * is wrong. CheckedFileMarks walks the fixed-size mark records. A mark naming no file is dropped,
 * a mark with unreadable text becomes kKeepMark, and a trailing partial record is dropped.
 * CheckFileMarkList reads the three open files whole, reports each kind of fault, writes the kept
 * records through a temporary file and reopens the list.
 */
#include "library/file_mark_check.h"

#include "library/file_entry.h"
#include "library/file_mark_files.h"
#include "library/library_state.h"
#include "settings/guildhouse_table.h"
#include "ui/text_utils.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;

// The list is written whole beside its place first.
constexpr const char* kMarksTempExtension = ".$FK";

// A mark text the download step knows: "BROWSE", or "DOWNLOAD", a blank and a path.
bool IsMarkText(std::string_view text) {
  for (char c : text) {
    // Control bytes and DEL make a text unreadable, so such bytes never reach the download step.
    if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) return false;
  }
  if (text == kBrowseText) return true;
  const std::string download = std::string(kDownloadText) + " ";
  return text.starts_with(download) && !ui::Trim(std::string(text.substr(download.size()))).empty();
}

bool MarkTextReadable(std::string_view texts, int32_t markRef) {
  if (markRef == kKeepMark) return true;
  if (markRef < 0 || static_cast<size_t>(markRef) >= texts.size()) return false;
  // A text is a length byte followed by that many bytes. Example: markRef 10 with length 6 needs
  // bytes 11 to 16 to lie inside texts.
  const size_t length = static_cast<uint8_t>(texts[static_cast<size_t>(markRef)]);
  const size_t start = static_cast<size_t>(markRef) + 1;
  return start + length <= texts.size() && IsMarkText(texts.substr(start, length));
}

bool NamesAFile(std::string_view freeForm, int32_t indexCount, int16_t fileRef) {
  // A positive reference is checked against the index count only when one is known (-1 means no
  // table). A negative one points into the free-form records.
  if (fileRef > 0) return indexCount < 0 || fileRef <= indexCount;
  if (fileRef == 0) return false;
  // Example: fileRef -3 gives (3 - 1) * 90 = 180, the start of the third free-form record.
  const size_t at = static_cast<size_t>(-int32_t{fileRef} - 1) * kFileRecordSize;
  return at + kFileRecordSize <= freeForm.size() &&
         PassesRecordChecks(freeForm.substr(at, kFileRecordSize), true);
}

// Reads the whole of an open file; empty when it cannot be read.
std::string WholeOf(dos::DosFile& file) {
  std::string bytes;
  if (file.Seek(0) != dos::kOk || dos::ReadWholeFile(file, bytes) != dos::kOk) bytes.clear();
  return bytes;
}

}  // namespace

std::string CheckedFileMarks(std::string_view marks, std::string_view texts,
                             std::string_view freeForm, int32_t indexCount,
                             FileMarkFaults& faults) {
  faults = FileMarkFaults{};
  std::string kept;
  kept.reserve(marks.size());
  size_t at = 0;
  for (; at + kFileMarkRecordSize <= marks.size(); at += kFileMarkRecordSize) {
    FileMarkRecord mark = DecodeFileMark(marks.substr(at, kFileMarkRecordSize));
    if (!NamesAFile(freeForm, indexCount, mark.fileRef)) {
      ++faults.Dropped;
      continue;
    }
    if (!MarkTextReadable(texts, mark.markRef)) {
      ++faults.Unreadable;
      mark.markRef = kKeepMark;
    }
    kept += EncodeFileMark(mark);
  }
  if (at < marks.size()) ++faults.Dropped;  // a record cut short
  return kept;
}

void CheckFileMarkList(dos::DosFile& marks, dos::DosFile& texts, dos::DosFile& freeForm,
                       bool haveTable) {
  FileMarkFaults faults;
  const std::string kept = CheckedFileMarks(WholeOf(marks), WholeOf(texts), WholeOf(freeForm),
                                            haveTable ? state.LibraryIndexCount() : -1, faults);
  // A list without faults is left as it is and never rewritten.
  if (!faults.Any()) return;
  const std::string name = settings::CurrentWorkFile(".FMK");
  if (faults.Dropped > 0) {
    NoteProblem(ui::DamagedFileNotice(
        name,
        ui::Counted(faults.Dropped, "mark names no file and was", "marks name no file and were") +
            " dropped"));
  }
  if (faults.Unreadable > 0) {
    NoteProblem(
        ui::DamagedFileNotice(settings::CurrentWorkFile(".FMS"),
                              ui::Counted(faults.Unreadable, "mark could not be read and is",
                                          "marks could not be read and are") +
                                  " KEEP now"));
  }
  // The list is closed before its replacement is written and reopened afterwards, so the caller's
  // handle then reads the kept records.
  marks.Close();
  dos::WriteWholeFileThrough(settings::CurrentEntry().WorkFileBase + kMarksTempExtension, name,
                             kept);
  marks.Open(name, dos::DosFile::Access::ReadWrite);
}

}  // namespace quillon::library

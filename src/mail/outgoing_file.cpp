/*
 * Stores outgoing items in the current GuildHouse's .REP file as a chain of records, each followed
 * by its text. AppendItem loads the chain through LoadOutgoingChain and writes the new record and
 * text at the old end of the file. Only then does it point the former last record at the new one,
 * and it cuts the file back if any step fails. SetItemState rewrites a single flag byte in place,
 * and TidyOutgoingItems deletes the file once no item is active. AppendItem refuses a damaged
 * chain, which first goes through RepairOutgoingItems; that moves the broken tail into a .BAD file
 * and rewrites the rest.
 */
#include "mail/outgoing_file.h"

#include "platform/dos_files.h"
#include "settings/guildhouse_table.h"
#include "ui/record_codec.h"

namespace quillon::mail {

namespace dos = platform::dos;

namespace {

// Writes bytes at a position of an open file.
int WriteAt(dos::DosFile& file, int64_t position, const std::string& bytes) {
  // Each step runs only when the previous one succeeded, and the first error code is returned.
  int error = file.Seek(position);
  if (error == dos::kOk) error = file.Write(bytes.data(), bytes.size());
  return error;
}

// A repaired outgoing-items file is written here first.
constexpr const char* kRepairTempFile = "_TEMP_.$$$";

// Cuts the file back to its former size after a failed append.
void CutBack(dos::DosFile& file, int64_t size) {
  // Truncation happens only after the seek reached size; a failed seek leaves the file as it is.
  if (file.Seek(size) == dos::kOk) file.Truncate();
}

}  // namespace

std::string OutgoingItemsFile() {
  return settings::CurrentWorkFile(".REP");
}

int LoadOutgoingChain(const std::string& fileName, OutgoingChain& chain) {
  // The chain is reset first, so a failed read leaves an empty, undamaged chain rather than stale
  // items.
  chain = OutgoingChain{};
  std::string bytes;
  int error = dos::ReadWholeFile(fileName, bytes);
  if (error == dos::kOk) chain = ReadOutgoingChain(bytes);
  return error;
}

AppendResult AppendItem(OutgoingItem& item, const std::string& textBytes,
                        const std::string& fileName, int64_t& position) {
  OutgoingChain chain;
  int error = LoadOutgoingChain(fileName, chain);
  // A missing file is not an error here; it becomes a new file below.
  if (error != dos::kOk && error != dos::kFileNotFound) return AppendResult::Failed;
  if (chain.damaged) return AppendResult::Damaged;

  const bool created = error == dos::kFileNotFound;
  dos::DosFile file;
  error = created ? file.Create(fileName) : file.Open(fileName, dos::DosFile::Access::ReadWrite);
  if (error != dos::kOk) return AppendResult::Failed;
  // An empty file starts afresh at byte 0.
  position = chain.size;
  // The record is always written as a waiting item (state byte 1) that ends the chain (nextItem
  // 0).
  item.active = true;
  item.inDoubt = false;
  item.nextItem = 0;
  // Record and text go out in a single write at the old end of the file, before any link to them
  // exists.
  error = WriteAt(file, position, EncodeOutgoingItem(item) + textBytes);
  // Only an existing chain needs linking: the nextItem field of its last record, kNextItemOffset
  // bytes in, gets the new position. For example, in a 500-byte file whose last record is at 0,
  // the value 500 is written at byte 1.
  if (error == dos::kOk && !chain.items.empty()) {
    ui::RecordWriter link;
    link.I32(static_cast<int32_t>(position));
    error = WriteAt(file, chain.items.back().position + kNextItemOffset, link.Bytes());
  }
  // A failing Close also counts as a failed append.
  if (error == dos::kOk) error = file.Close();
  if (error != dos::kOk) {
    // Undoes the append: the file is cut back to its former size, closed again, and deleted if
    // this call created it.
    CutBack(file, chain.size);
    file.Close();
    if (created) dos::DeleteFile(fileName);
    return AppendResult::Failed;
  }
  return AppendResult::Appended;
}

bool SetItemActive(const std::string& fileName, int64_t position, bool active) {
  // true maps to state 1 (waiting) and false to 0 (done); state 2 (in doubt) can only be written
  // through SetItemState.
  return SetItemState(fileName, position, active ? ItemState::kWaiting : ItemState::kDone);
}

bool SetItemState(const std::string& fileName, int64_t position, ItemState state) {
  dos::DosFile file;
  if (file.Open(fileName, dos::DosFile::Access::ReadWrite) != dos::kOk) return false;
  // Only the single flag byte at kActiveOffset is rewritten; the rest of the record and the chain
  // are left alone.
  int error = WriteAt(file, position + kActiveOffset, std::string(1, static_cast<char>(state)));
  // The file is closed even after a failed write, and the result is false if either step failed.
  int closed = file.Close();
  return error == dos::kOk && closed == dos::kOk;
}

void TidyOutgoingItems() {
  const std::string name = OutgoingItemsFile();
  // A reference into the current entry, so each assignment below updates the stored flag directly.
  bool& waiting = settings::CurrentEntry().ActivityFlags[settings::kOutgoingFlag];
  OutgoingChain chain;
  int error = LoadOutgoingChain(name, chain);
  if (error == dos::kFileNotFound) {
    waiting = false;
    return;
  }
  // Set true from here on, so an unreadable or damaged file keeps the flag set and is not deleted.
  waiting = true;
  if (error != dos::kOk || chain.damaged) return;
  for (const ChainItem& item : chain.items) {
    // Any active item, waiting or in doubt, keeps the file.
    if (item.record.active) return;
  }
  // When the delete fails, the flag stays true, matching the file that still exists.
  if (dos::DeleteFile(name) == dos::kOk) waiting = false;
}

std::string DamagedFileMessage(const std::string& fileName) {
  return "File " + fileName + " is damaged. Only its whole items are used and it is not changed.";
}

std::string DamagedPartFile(const std::string& fileName) {
  // Searches for the last dot or path separator, so a dot in a directory name is not taken for the
  // extension. For example, "C:\Q.D\MAIL" gives "C:\Q.D\MAIL.BAD", and "MAIL.REP" gives
  // "MAIL.BAD".
  size_t dot = fileName.find_last_of(".\\/:");
  std::string stem =
      dot != std::string::npos && fileName[dot] == '.' ? fileName.substr(0, dot) : fileName;
  return stem + ".BAD";
}

std::string RepairOutgoingItems(const std::string& fileName, OutgoingChain& chain) {
  std::string bytes;
  // An undamaged chain or an unreadable file gets only the damaged-file message, and nothing is
  // written.
  if (!chain.damaged || dos::ReadWholeFile(fileName, bytes) != dos::kOk) {
    return DamagedFileMessage(fileName);
  }
  // The whole items end where the first damaged record starts.
  const auto start = static_cast<size_t>(chain.items.empty() ? 0 : chain.items.back().textEnd);
  const std::string keeper = DamagedPartFile(fileName);
  dos::DosFile kept;
  // The damaged bytes are appended, so earlier repairs kept in the same .BAD file survive.
  int error = dos::OpenForAppend(kept, keeper);
  if (error == dos::kOk) error = kept.Write(bytes.data() + start, bytes.size() - start);
  // Close is always attempted, but its error counts only when the write had succeeded.
  if (int closed = kept.Close(); error == dos::kOk) error = closed;
  // If the tail could not be saved, the original file is not touched.
  if (error != dos::kOk) return DamagedFileMessage(fileName);

  // Drops the tail and rewrites the last whole record's nextItem as 0, which ends the chain there;
  // that item's text then runs to the new end of file.
  bytes.resize(start);
  if (!chain.items.empty()) {
    ui::RecordWriter last;
    last.I32(0);
    bytes.replace(static_cast<size_t>(chain.items.back().position + kNextItemOffset),
                  last.Bytes().size(), last.Bytes());
  }
  // An empty result deletes the file; otherwise the bytes are written through a temporary file
  // beside the original.
  error = bytes.empty() ? dos::DeleteFile(fileName)
                        : dos::WriteWholeFileThrough(dos::NameBeside(fileName, kRepairTempFile),
                                                     fileName, bytes);
  if (error != dos::kOk) return DamagedFileMessage(fileName);
  // Reloads the caller's chain from disk; after a deletion this leaves it empty and undamaged.
  LoadOutgoingChain(fileName, chain);
  return "File " + fileName +
         " was damaged: its whole items are kept, and its damaged part was "
         "moved to " +
         keeper + ".";
}

}  // namespace quillon::mail

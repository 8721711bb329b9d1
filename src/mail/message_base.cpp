/*
 * Encodes the 4-byte index entries and writes a capture's lines to a message file and its index
 * together. Open chooses between creating both afresh and appending over the old end marker. Store
 * collects lines with their entries and flushes 64 KiB blocks through WriteBlock. Finish, which
 * alone closes the files, writes the rest and the end marker.
 */
#include "mail/message_base.h"

#include <cstring>
#include <limits>

namespace quillon::mail {
namespace {

namespace dos = platform::dos;

// Lines are written when this much text is collected.
constexpr size_t kBlockSize = 65536;
// Offsets are signed 32-bit: the message file can grow no further than this.
constexpr int64_t kLargestSize = std::numeric_limits<int32_t>::max();

}  // namespace

// Least significant byte first: 300 gives bytes 2C 01 00 00, and -300 gives D4 FE FF FF through
// the unsigned cast.
std::string EncodeIndexEntry(int32_t entry) {
  auto value = static_cast<uint32_t>(entry);
  std::string bytes(kIndexEntrySize, '\0');
  for (size_t i = 0; i < kIndexEntrySize; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

int32_t DecodeIndexEntry(const char* bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < kIndexEntrySize; ++i) {
    value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  }
  return static_cast<int32_t>(value);
}

int MessageBaseWriter::Open(const std::string& messageName, const std::string& indexName,
                            int& step) {
  // Starting from the read mark makes a file that cannot be opened or read, or is empty, count as
  // read, so both files are created afresh.
  uint8_t first = kReadMark;
  size_t got = 0;
  bool unread = message_.Open(messageName, dos::DosFile::Access::ReadWrite) == dos::kOk &&
                message_.Read(&first, 1, got) == dos::kOk && got == 1 && first != kReadMark;
  int error = dos::kOk;
  if (!unread) {
    step = kCreateStep;
    error = message_.Create(messageName);
    if (error == dos::kOk) error = index_.Create(indexName);
  } else {
    step = kAppendStep;
    size_ = message_.Size();
    error = size_ < 0 ? dos::kReadFault : message_.Seek(size_);
    if (error == dos::kOk) error = index_.Open(indexName, dos::DosFile::Access::ReadWrite);
    int64_t entries = error == dos::kOk ? index_.Size() / static_cast<int64_t>(kIndexEntrySize) : 0;
    // The old index's last entry is its end marker, so appending starts there and overwrites it;
    // an empty index starts at 0.
    indexStart_ = entries > 0 ? (entries - 1) * static_cast<int64_t>(kIndexEntrySize) : 0;
    if (error == dos::kOk) error = index_.Seek(indexStart_);
  }
  committedSize_ = size_;
  failed_ = error != dos::kOk;
  return error;
}

int MessageBaseWriter::Store(const std::string& line, bool header) {
  if (failed_) return dos::kOk;
  // The 2 counts the CR LF; once a line would pass the limit, nothing more of this capture is
  // stored.
  if (size_ + static_cast<int64_t>(line.size()) + 2 > kLargestSize) {
    failed_ = full_ = true;
    return dos::kDiskFull;
  }
  auto offset = static_cast<int32_t>(size_);
  indexBlock_ += EncodeIndexEntry(header ? -offset : offset);
  messageBlock_ += line;
  messageBlock_ += "\r\n";
  size_ += static_cast<int64_t>(line.size()) + 2;
  ++blockEntries_;
  if (header) ++blockHeaders_;
  return messageBlock_.size() >= kBlockSize ? WriteBlock() : dos::kOk;
}

int MessageBaseWriter::WriteBlock() {
  int error = message_.Write(messageBlock_.data(), messageBlock_.size());
  if (error == dos::kOk) error = index_.Write(indexBlock_.data(), indexBlock_.size());
  // Both blocks are dropped even after a failed write; the committed counts stay at the last whole
  // block for Finish.
  messageBlock_.clear();
  indexBlock_.clear();
  if (error != dos::kOk) {
    failed_ = true;
    return error;
  }
  committedSize_ = size_;
  committedEntries_ += blockEntries_;
  committedHeaders_ += blockHeaders_;
  blockEntries_ = blockHeaders_ = 0;
  return dos::kOk;
}

int MessageBaseWriter::Finish() {
  if (!message_.IsOpen() || !index_.IsOpen()) {
    message_.Close();
    index_.Close();
    return dos::kOk;
  }
  int error = failed_ ? dos::kOk : WriteBlock();
  if (failed_) {
    // Back to the last whole block: the lines of a failed one are dropped from both files.
    size_ = committedSize_;
    if (message_.Seek(committedSize_) == dos::kOk) message_.Truncate();
  }
  // The marker follows the last committed entry, and the truncation removes entries of a
  // half-written block or of a longer old index.
  index_.Seek(indexStart_ + committedEntries_ * static_cast<int64_t>(kIndexEntrySize));
  std::string marker = EncodeIndexEntry(static_cast<int32_t>(committedSize_));
  index_.Write(marker.data(), marker.size());
  index_.Truncate();
  message_.Close();
  index_.Close();
  return error;
}

}  // namespace quillon::mail

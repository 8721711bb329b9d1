// The message base: a message file of lines ending in CR LF and its line index, a file of
// signed 32-bit little-endian entries. Entry k (1..n) is the offset where line k starts,
// negative when the line opens a message; entry n + 1 is the message file's size, the end
// marker. Byte 0 of the message file is its read mark: the reader sets it to 175, and the next
// capture then starts both files afresh; any other byte makes a capture append.
//
// The writer below stores captured lines; pure file work, no screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"

namespace quillon::mail {

inline constexpr uint8_t kReadMark = 175;
inline constexpr size_t kIndexEntrySize = 4;

// Steps of a capture's file work, as its I/O error reports name them.
inline constexpr int kCreateStep = 2;
inline constexpr int kAppendStep = 3;
inline constexpr int kWriteStep = 4;

std::string EncodeIndexEntry(int32_t entry);
int32_t DecodeIndexEntry(const char* bytes);

// Stores the lines of one capture. Lines are collected and written in blocks, message file
// first; a block that fails to write ends the storing, and Finish cuts both files back to the
// last block that was written whole, so the index always agrees with the message file.
class MessageBaseWriter {
 public:
  // Opens the pair: afresh when the message file cannot be opened or read or is marked read,
  // otherwise for appending, the first entry replacing the old end marker. 0 or a DOS error
  // code, with step kCreateStep or kAppendStep; after an error nothing is stored.
  int Open(const std::string& messageName, const std::string& indexName, int& step);
  // Stores one line with its index entry. 0 or the DOS error of a write; after an error
  // nothing more is stored.
  int Store(const std::string& line, bool header);
  // Writes what is collected, cuts back after a failed write, writes the end marker and
  // closes both files. 0 or the DOS error of writing the last lines; errors of the end marker
  // and the closing are ignored.
  int Finish();

  bool Failed() const { return failed_; }
  // The message file reached the largest size its 32-bit offsets allow: nothing more was stored.
  bool Full() const { return full_; }
  // The message file's size with the lines stored so far: where the next line starts.
  int64_t Size() const { return size_; }
  // Header lines that reached the disk (known once Finish has run).
  int64_t StoredHeaders() const { return committedHeaders_; }

 private:
  int WriteBlock();

  platform::dos::DosFile message_;
  platform::dos::DosFile index_;
  std::string messageBlock_;
  std::string indexBlock_;
  bool failed_ = false;
  bool full_ = false;
  int64_t size_ = 0;           // the message file's size with the collected lines
  int64_t committedSize_ = 0;  // the message file's size on disk
  int64_t indexStart_ = 0;     // where this capture's first entry goes
  int64_t committedEntries_ = 0;
  int64_t blockEntries_ = 0;
  int64_t blockHeaders_ = 0;
  int64_t committedHeaders_ = 0;
};

}  // namespace quillon::mail

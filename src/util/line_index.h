// The line table of a text file: the byte offset where every line starts, built by reading the
// file once in large blocks, so that any line can later be read by seeking to it. Only the
// offsets are kept, never the text.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/dos_files.h"

namespace quillon::util {

class LineIndex {
 public:
  // Called now and then while a long file is read, with the bytes read so far and the total.
  using Progress = std::function<void(int64_t done, int64_t total)>;

  // Reads the file from its start to its end; a DOS error code (kOk on success). A line ends
  // after each LF; bytes after the last LF form one more line.
  int Build(platform::dos::DosFile& file, std::vector<char>& buffer, const Progress& progress);

  int64_t LineCount() const { return static_cast<int64_t>(starts_.size()) - 1; }
  int64_t FileSize() const { return starts_.back(); }
  // The offset of line k's first byte (1-based); past the last line, the file size.
  int64_t LineStart(int64_t k) const;
  // The offset just past line k's line end.
  int64_t LineEnd(int64_t k) const { return LineStart(k + 1); }
  // The line holding the byte at offset (1..LineCount).
  int64_t LineAt(int64_t offset) const;

 private:
  std::vector<int64_t> starts_{0};  // line starts, then the file size
};

}  // namespace quillon::util

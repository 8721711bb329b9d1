/*
 * Builds the table in one pass through the caller's buffer, appending the offset just past every
 * LF. Its last entry is the file size, so once Build returns kOk, LineCount, LineStart, LineEnd
 * and LineAt all answer from memory.
 */
#include "util/line_index.h"

#include <algorithm>
#include <cstring>

namespace quillon::util {

namespace dos = platform::dos;

namespace {

// Progress is reported after every this many bytes.
constexpr int64_t kProgressStep = 16 << 20;

}  // namespace

int LineIndex::Build(dos::DosFile& file, std::vector<char>& buffer, const Progress& progress) {
  starts_.assign(1, 0);
  const int64_t total = file.Size();
  if (total < 0) return dos::kReadFault;
  if (int error = file.Seek(0); error != dos::kOk) return error;
  int64_t position = 0;
  int64_t nextReport = kProgressStep;
  for (;;) {
    size_t got = 0;
    if (int error = file.Read(buffer.data(), buffer.size(), got); error != dos::kOk) return error;
    if (got == 0) break;
    const char* begin = buffer.data();
    const char* end = begin + got;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p)));) {
      ++p;
      starts_.push_back(position + (p - begin));
    }
    position += static_cast<int64_t>(got);
    if (progress && position >= nextReport) {
      progress(position, total);
      nextReport = position + kProgressStep;
    }
  }
  // Example: "ab\ncd" leaves {0, 3}, and 5 is appended, giving two lines; "ab\n" already ends in
  // 3, the size, so it stays one line.
  if (starts_.back() < position) starts_.push_back(position);
  return dos::kOk;
}

int64_t LineIndex::LineStart(int64_t k) const {
  if (k < 1) return 0;
  if (k > LineCount()) return FileSize();
  return starts_[static_cast<size_t>(k - 1)];
}

int64_t LineIndex::LineAt(int64_t offset) const {
  auto after = std::upper_bound(starts_.begin(), starts_.end() - 1, offset);
  return std::max<int64_t>(after - starts_.begin(), 1);
}

}  // namespace quillon::util

/*
 * Scans a byte range of an open file for an upper-cased pattern, block by block through the
 * caller's buffer. Each new block has a-z upper-cased and is searched with a Boyer-Moore-Horspool
 * searcher. found gets the offset of the first match lying wholly inside the range, or -1.
 */
#include "util/text_search.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace quillon::util {

namespace dos = platform::dos;

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

int FindInFile(dos::DosFile& file, std::vector<char>& buffer, int64_t from, int64_t to,
               const std::string& pattern, int64_t& found) {
  found = -1;
  const size_t length = pattern.size();
  // An empty pattern, one longer than half the buffer, or a range shorter than the pattern finds
  // nothing and still returns kOk; the half-buffer limit leaves room for new bytes after the
  // overlap.
  if (length == 0 || length > buffer.size() / 2 || to - from < static_cast<int64_t>(length)) {
    return dos::kOk;
  }
  // Each block keeps the last length - 1 bytes of the one before, so that an occurrence across
  // two blocks is seen.
  const size_t overlap = length - 1;
  const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
  size_t kept = 0;
  int64_t blockStart = from;  // the file offset of buffer[0]
  if (int error = file.Seek(from); error != dos::kOk) return error;
  for (int64_t position = from; position < to;) {
    size_t want = static_cast<size_t>(std::min<int64_t>(buffer.size() - kept, to - position));
    size_t got = 0;
    if (int error = file.Read(buffer.data() + kept, want, got); error != dos::kOk) return error;
    if (got == 0) break;
    std::transform(buffer.data() + kept, buffer.data() + kept + got, buffer.data() + kept, Upper);
    position += static_cast<int64_t>(got);
    const char* begin = buffer.data();
    const char* end = begin + kept + got;
    auto hit = std::search(begin, end, searcher);
    if (hit != end) {
      found = blockStart + (hit - begin);
      return dos::kOk;
    }
    // Example: buffer 8, pattern 3, range 0..20. Bytes 0..7 are searched, bytes 6 and 7 move to
    // the front and blockStart becomes 6; the next read puts bytes 8..13 in buffer[2..7].
    kept = std::min(overlap, kept + got);
    std::memmove(buffer.data(), end - kept, kept);
    blockStart = position - static_cast<int64_t>(kept);
  }
  return dos::kOk;
}

}  // namespace quillon::util

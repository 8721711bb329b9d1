/*
 * Keeps one message base open in the shared base object and reads its index through a window
 * refilled on demand. IndexEntry moves the window when an entry outside it is asked for, and
 * MessageLine turns two neighbouring entries into a line's bounds.
 */
#include "mail/message_base_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "mail/message_base.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;

constexpr int64_t kMaxLineLength = 255;

// Reads the window from entry windowBase + 1 on; entries past the end of the file are 0.
void FillWindow(int32_t windowBase) {
  base.IndexWindowBase = windowBase;
  base.IndexWindow.assign(kIndexWindowSize, 0);
  std::string bytes(static_cast<size_t>(kIndexWindowSize) * kIndexEntrySize, '\0');
  size_t got = 0;
  // A failed seek or a short read leaves the missing entries at 0, which IndexEntry then returns.
  if (base.CurrentIndexFile.Seek(int64_t{windowBase} * kIndexEntrySize) != dos::kOk) return;
  base.CurrentIndexFile.Read(bytes.data(), bytes.size(), got);
  for (size_t i = 0; i < got / kIndexEntrySize; ++i) {
    base.IndexWindow[i] = DecodeIndexEntry(bytes.data() + i * kIndexEntrySize);
  }
}

}  // namespace

OpenMessageBase base;

bool OpenMessageBaseFiles(const std::string& messageName, const std::string& indexName) {
  CloseMessageBaseFiles();
  if (base.CurrentMessageFile.Open(messageName, dos::DosFile::Access::ReadWrite) != dos::kOk) {
    return false;
  }
  base.IndexEntryCount = 0;
  if (base.CurrentIndexFile.Open(indexName, dos::DosFile::Access::Read) == dos::kOk) {
    int64_t size = base.CurrentIndexFile.Size();
    base.IndexEntryCount = static_cast<int32_t>(
        std::clamp<int64_t>(size / static_cast<int64_t>(kIndexEntrySize), 0, INT32_MAX));
  }
  FillWindow(0);
  return true;
}

void CloseMessageBaseFiles() {
  base.CurrentMessageFile.Close();
  base.CurrentIndexFile.Close();
  base.IndexWindow.clear();
  base.IndexWindowBase = 0;
  base.IndexEntryCount = 0;
}

bool IsMarkedRead() {
  uint8_t first = 0;
  size_t got = 0;
  return base.CurrentMessageFile.Seek(0) == dos::kOk &&
         base.CurrentMessageFile.Read(&first, 1, got) == dos::kOk && got == 1 && first == kReadMark;
}

void MarkRead() {
  if (base.CurrentMessageFile.Seek(0) != dos::kOk) return;
  base.CurrentMessageFile.Write(&kReadMark, 1);
}

int32_t IndexEntry(int32_t k) {
  if (k < 1 || k > base.IndexEntryCount) return 0;
  // The window is centred on k but kept inside the index: with 10000 entries, k = 5000 loads
  // 3751..6250 and k = 9900 loads 7501..10000; a smaller index starts it at 0.
  if (k <= base.IndexWindowBase || k > base.IndexWindowBase + kIndexWindowSize) {
    int32_t windowBase =
        std::min(k - kIndexWindowSize / 2, base.IndexEntryCount - kIndexWindowSize);
    FillWindow(std::max(windowBase, 0));
  }
  return base.IndexWindow[static_cast<size_t>(k - base.IndexWindowBase - 1)];
}

std::string MessageLine(int32_t k) {
  int64_t start = std::llabs(int64_t{IndexEntry(k)});
  // Header lines store negated offsets, hence the absolute values; at INT32_MAX there is no next
  // entry to ask for.
  int64_t end = k < INT32_MAX ? std::llabs(int64_t{IndexEntry(k + 1)}) : start;
  // Subtracting 2 drops the CR LF; a 0 entry past the index makes the length negative, and the
  // clamp turns that into an empty line.
  int64_t length = std::clamp<int64_t>(end - start - 2, 0, kMaxLineLength);
  std::string text(static_cast<size_t>(length), '\0');
  size_t got = 0;
  if (length == 0 || base.CurrentMessageFile.Seek(start) != dos::kOk) return {};
  base.CurrentMessageFile.Read(text.data(), text.size(), got);
  text.resize(got);
  return text;
}

}  // namespace quillon::mail

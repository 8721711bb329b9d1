/*
 * Reads the product index file into a table of line start positions, reads lines back by position,
 * sorts the table by the text from a column on, and searches it circularly. ReadProductTable
 * builds the table that SortProductTable reorders and ProductLineAt reads through. MarkNewProducts
 * is the only writer: it sets the mark byte in place in the new list.
 */
#include "account/product_list.h"

#include <cstddef>
#include <utility>

#include "platform/dos_files.h"

namespace quillon::account {

namespace dos = platform::dos;

namespace {

// Both are 1-based column counts: the page fills columns 1-3, and the mark sits at index 3 of the
// line.
constexpr size_t kPageLength = 3;
constexpr size_t kMarkColumn = 4;

// Each key keeps the file position of its line, so sorting the keys sorts the table.
struct SortEntry {
  std::string key;
  int32_t position;
};

// Quicksort of entries first..last (0-based, inclusive) with the first entry as the pivot.
void QuickSort(std::vector<SortEntry>& entries, ptrdiff_t first, ptrdiff_t last,
               const std::function<void(size_t)>& started,
               const std::function<void(size_t)>& done) {
  // Each call reports its bounds on entry and again after both halves are done, so the progress
  // callbacks nest as the recursion does.
  started(static_cast<size_t>(first));
  // The pivot is copied because the swaps below move entries[first].
  const std::string pivot = entries[static_cast<size_t>(first)].key;
  ptrdiff_t i = first;
  ptrdiff_t j = last;
  auto key = [&entries](ptrdiff_t k) -> const std::string& {
    return entries[static_cast<size_t>(k)].key;
  };
  // Example: keys B,A,C over 0..2 with pivot B. i stops at 0 and j at 1, so the swap gives A,B,C
  // with i=1 and j=0. Only 1..2 is then sorted again.
  do {
    while (key(i) < pivot) ++i;
    while (pivot < key(j)) --j;
    if (i <= j) {
      std::swap(entries[static_cast<size_t>(i)], entries[static_cast<size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (first < j) QuickSort(entries, first, j, started, done);
  if (i < last) QuickSort(entries, i, last, started, done);
  done(static_cast<size_t>(last));
}

}  // namespace

// A line shorter than three characters is returned whole.
std::string ProductPage(const std::string& line) {
  return line.substr(0, kPageLength);
}

std::string ProductColumns(const std::string& line, size_t column, size_t count) {
  // The column is 1-based. On "012* ABC", column 6 gives "ABC". Any column past the line's end
  // gives an empty string.
  return column <= line.size() ? line.substr(column - 1, count) : std::string();
}

bool IsNewProduct(const std::string& line) {
  return line.size() >= kMarkColumn && line[kMarkColumn - 1] == kNewProductMark;
}

// The position is taken before the read, so it marks the line's start. The result reflects the
// file's error state, not how many lines were read.
bool ReadProductTable(ui::TextFile& file, std::vector<int32_t>& table) {
  table.clear();
  if (!ui::SeekTextFile(file, 0)) return false;
  std::string line;
  while (table.size() < kMaxProducts) {
    const int32_t position = ui::TextFilePosition(file);
    if (position < 0 || !file.ReadLine(line) || line.empty()) break;
    table.push_back(position);
  }
  return file.Error() == dos::kOk;
}

std::string ProductLineAt(ui::TextFile& file, int32_t position) {
  std::string line;
  // A failed seek, a failed read and an empty line all give the same empty result.
  if (!ui::SeekTextFile(file, position) || !file.ReadLine(line)) line.clear();
  return line;
}

int MarkNewProducts(const std::string& newList, const std::string& oldList) {
  ui::TextFile fresh;
  ui::TextFile old;
  if (int error = fresh.OpenRead(newList); error != dos::kOk) return error;
  if (int error = old.OpenRead(oldList); error != dos::kOk) return error;
  // Both lists ascend by page: the old one is read up to the first page not below the new
  // line's. A page it does not reach, or passes, is new; so is one beyond its last page.
  std::vector<int32_t> newPages;
  std::string previous;
  bool oldEnded = false;
  std::string line;
  for (size_t count = 0; count < kMaxProducts; ++count) {
    const int32_t position = ui::TextFilePosition(fresh);
    if (position < 0 || !fresh.ReadLine(line) || line.empty()) break;
    const std::string current = ProductPage(line);
    std::string oldLine;
    // Example: new pages 001 and 005, old pages 001 and 003. For 001 the old list reaches 001, so
    // that product is not new. For 005 the old list reads 003, then ends, so 005 != 003 and it is
    // marked.
    while (current > previous && !oldEnded) {
      oldEnded = !old.ReadLine(oldLine) || oldLine.empty();
      if (!oldEnded) previous = ProductPage(oldLine);
    }
    if (current != previous) newPages.push_back(position);
  }
  // Only the new list's read error is reported; an error on the old list just counts as its end.
  if (fresh.Error() != dos::kOk) return fresh.Error();
  // Both text files are closed before the new list is opened again for writing.
  fresh.Close();
  old.Close();
  if (newPages.empty()) return dos::kOk;
  dos::DosFile file;
  if (int error = file.Open(newList, dos::DosFile::Access::ReadWrite); error != dos::kOk) {
    return error;
  }
  for (int32_t position : newPages) {
    // A line's position plus 3 is the byte of column 4.
    if (int error = file.Seek(position + static_cast<int32_t>(kMarkColumn) - 1);
        error != dos::kOk) {
      return error;
    }
    if (int error = file.Write(&kNewProductMark, 1); error != dos::kOk) return error;
  }
  return file.Close();
}

void SortProductTable(std::vector<int32_t>& table, const std::vector<std::string>& lines,
                      size_t column, const std::function<void(size_t first)>& started,
                      const std::function<void(size_t last)>& done) {
  // With no entries or one, the table is already in order.
  if (table.size() < 2) return;
  std::vector<SortEntry> entries;
  for (size_t i = 0; i < table.size(); ++i) {
    entries.push_back(
        SortEntry{ProductColumns(i < lines.size() ? lines[i] : "", column), table[i]});
  }
  QuickSort(entries, 0, static_cast<ptrdiff_t>(entries.size()) - 1, started, done);
  for (size_t i = 0; i < table.size(); ++i) table[i] = entries[i].position;
}

size_t FindProductFrom(size_t current, size_t count,
                       const std::function<bool(size_t line)>& matches) {
  for (size_t step = 1; step <= count; ++step) {
    const size_t line = (current + step - 1) % count + 1;
    if (matches(line)) return line;
  }
  return 0;
}

}  // namespace quillon::account

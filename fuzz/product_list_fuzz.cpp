// Feeds arbitrary bytes as a new and an old product index (ORVIA.LST), cut from the input by
// fuzz_input.h: the new products are marked against the old list, the product table is read
// (at most 60 lines), sorted on each column the screen sorts by, and searched.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "account/product_list.h"
#include "fuzz_input.h"
#include "platform/dos_files.h"
#include "support/temp_drive.h"
#include "ui/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  namespace dos = platform::dos;
  static platform::FakePlatform fake;
  static quillon::testing::TempDrive drive{fake, "quillon-product-fuzz"};
  platform::SetCurrent(&fake);
  const std::vector<std::string> parts = fuzz::InputParts(data, size, 2);
  if (dos::WriteWholeFile(account::kProductIndexFile, parts[0]) != dos::kOk ||
      dos::WriteWholeFile("ORVIA.OLD", parts[1]) != dos::kOk)
    std::abort();
  account::MarkNewProducts(account::kProductIndexFile, "ORVIA.OLD");

  ui::TextFile file;
  if (file.OpenRead(account::kProductIndexFile) != dos::kOk) std::abort();
  std::vector<int32_t> table;
  if (account::ReadProductTable(file, table) && table.size() > account::kMaxProducts) std::abort();
  std::vector<std::string> lines;
  for (int32_t position : table) lines.push_back(account::ProductLineAt(file, position));
  for (size_t column : {size_t{1}, account::kMnemonicColumn, account::kDescriptionColumn}) {
    std::vector<int32_t> sorted(table.size());
    for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = static_cast<int32_t>(i);
    account::SortProductTable(
        sorted, lines, column, [](size_t) {}, [](size_t) {});
    std::vector<int32_t> same = sorted;
    std::sort(same.begin(), same.end());
    for (size_t i = 0; i < same.size(); ++i) {
      if (same[i] != static_cast<int32_t>(i)) std::abort();  // each line once
    }
    for (size_t i = 1; i < sorted.size(); ++i) {
      if (account::ProductColumns(lines[static_cast<size_t>(sorted[i - 1])], column) >
          account::ProductColumns(lines[static_cast<size_t>(sorted[i])], column))
        std::abort();
    }
  }
  const size_t found = account::FindProductFrom(
      size > 0 ? data[0] % (lines.size() + 1) : 0, lines.size(),
      [&lines](size_t line) { return account::IsNewProduct(lines[line - 1]); });
  if (found > lines.size()) std::abort();
  file.Close();
  platform::SetCurrent(nullptr);
  return 0;
}

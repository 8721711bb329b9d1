// ORVIA.LST, the product index as the service lists it, one product a line: page number in
// columns 1-3 with leading zeros, the new-item mark in column 4, the mnemonic from column 6, the
// description from column 19. The product list screen keeps a table of the lines' positions in
// the file; sorting reorders the table, never the file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/text_file.h"

namespace quillon::account {

inline constexpr const char* kProductIndexFile = "ORVIA.LST";
inline constexpr size_t kMaxProducts = 60;
inline constexpr char kNewProductMark = '*';
// The columns the sorts compare from.
inline constexpr size_t kMnemonicColumn = 6;
inline constexpr size_t kDescriptionColumn = 19;

// A line's page number (its first three characters) and the rest from a column on.
std::string ProductPage(const std::string& line);
std::string ProductColumns(const std::string& line, size_t column,
                           size_t count = std::string::npos);
bool IsNewProduct(const std::string& line);

// The positions of the product lines from the start of the file: up to the first empty line or
// the end of the file, at most 60. False on a read error.
bool ReadProductTable(ui::TextFile& file, std::vector<int32_t>& table);
// The line at a position of the table; empty when it cannot be read.
std::string ProductLineAt(ui::TextFile& file, int32_t position);

// Marks with '*' in column 4 the products of the new list whose page the old list does not
// have; both lists are in ascending page order. A DOS error code.
int MarkNewProducts(const std::string& newList, const std::string& oldList);

// Sorts the table in ascending order of each line's text from the column on (byte-wise), by
// quicksort with the first entry of each partition as its pivot. started(first) and done(last)
// are told the 0-based bounds of each partition as it is sorted, for a progress display.
void SortProductTable(std::vector<int32_t>& table, const std::vector<std::string>& lines,
                      size_t column, const std::function<void(size_t first)>& started,
                      const std::function<void(size_t last)>& done);

// Looks through lines current + 1 .. count, then 1 .. current (1-based), for the first that
// matches; 0 when none does.
size_t FindProductFrom(size_t current, size_t count,
                       const std::function<bool(size_t line)>& matches);

}  // namespace quillon::account

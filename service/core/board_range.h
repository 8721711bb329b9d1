// Numbers and ranges typed in board commands: "n" or "n-m".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/text.h"

namespace quillon::orviad {

struct Range {
  int first = 0;
  int last = 0;
  bool Holds(int n) const { return n >= first && n <= last; }
};

// "n" or "n-m" with 1 <= n <= m <= max; nullopt for anything else.
inline std::optional<Range> ParseRange(const std::string& text, int max) {
  std::vector<std::string> parts = SplitOn(text, '-', 2);
  if (!IsNumber(parts[0]) || (parts.size() == 2 && !IsNumber(parts[1]))) return std::nullopt;
  long first = std::stol(parts[0]);
  long last = parts.size() == 2 ? std::stol(parts[1]) : first;
  if (first < 1 || first > last || last > max) return std::nullopt;
  return Range{static_cast<int>(first), static_cast<int>(last)};
}

}  // namespace quillon::orviad

/*
 * Plain string helpers shared by the pages: trimming, case folding, splitting and joining text,
 * and checking typed numbers.
 */
#include "core/text.h"

#include <cctype>

namespace quillon::orviad {

std::string Trim(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t\r");
  // A text made only of blanks, tabs and CRs trims to the empty string.
  if (begin == std::string::npos) return {};
  std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string FirstWord(const std::string& text) {
  std::string trimmed = Trim(text);
  return trimmed.substr(0, trimmed.find(' '));
}

std::vector<std::string> SplitOn(const std::string& text, char separator, std::size_t maxParts) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Stops one part short of maxParts so that the remainder becomes the last part. SplitOn("a:b:c",
  // ':', 2) gives "a" and "b:c", and a maxParts of 0 or 1 gives the whole text as one part.
  while (parts.size() + 1 < maxParts) {
    std::size_t at = text.find(separator, start);
    if (at == std::string::npos) break;
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  // No separator follows the last line, and an empty vector joins to the empty string.
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : "\n") + lines[i];
  return text;
}

std::string Plural(long long count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

bool IsNumber(const std::string& text) {
  // With nine digits at most, every accepted value stays below 2^31.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace quillon::orviad

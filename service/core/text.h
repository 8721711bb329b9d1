// Small text helpers of the service.
#pragma once

#include <string>
#include <vector>

namespace quillon::orviad {

// Without leading and trailing blanks, tabs and CRs.
std::string Trim(const std::string& text);
std::string Upper(std::string text);
// The first blank-delimited word.
std::string FirstWord(const std::string& text);
// Splits at `separator` into at most `maxParts` parts (the last keeps the rest).
std::vector<std::string> SplitOn(const std::string& text, char separator, std::size_t maxParts);
// The lines joined with "\n".
std::string Joined(const std::vector<std::string>& lines);
// "1 word" or "n words".
std::string Plural(long long count, const char* word);
// One to nine decimal digits.
bool IsNumber(const std::string& text);

}  // namespace quillon::orviad

/*
 * Script lines are parsed by hand. Substitution walks the line once from left to right, rewriting
 * it in place and stepping past each inserted value, so that nothing inserted is substituted
 * again. The number readers first check the whole word with the digit and sign skippers and only
 * then convert it with the C library. The header and word tests work on copies passed to NextWord,
 * so the caller's line is not changed.
 */
#include "script/script_syntax.h"

#include <cmath>
#include <cstdlib>

#include "ui/text_utils.h"

namespace quillon::script {
namespace {

constexpr int kLargestNumber = 32767;
// A whole number has at most this many digits, so that it cannot overflow.
constexpr size_t kMaxDigits = 9;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The digits at pos; true when there was at least one.
bool SkipDigits(const std::string& s, size_t& pos) {
  size_t start = pos;
  while (pos < s.size() && IsDigit(s[pos])) ++pos;
  return pos > start;
}

void SkipSign(const std::string& s, size_t& pos) {
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
}

// For example, '"' opens and also closes a text, since it has no partner.
char ClosingDelimiter(char open) {
  switch (open) {
    case '{':
      return '}';
    case '[':
      return ']';
    case '(':
      return ')';
    case '<':
      return '>';
    case '`':
      return '\'';
    default:
      return open;
  }
}

}  // namespace

std::string FirstWordUpper(const std::string& line) {
  std::string rest = line;
  return ui::UpperCaseCopy(ui::NextWord(rest));
}

bool IsHeaderOf(const std::string& line, char digit) {
  std::string rest = line;
  if (ui::UpperCaseCopy(ui::NextWord(rest)) != "SCRIPT") return false;
  return ui::NextWord(rest) == std::string(1, digit);
}

std::string Substitute(const std::string& line, const std::array<std::string, 10>& variables) {
  std::string s = line.substr(0, kMaxScriptLine);
  // The last character is never examined: each rule looks at the character after it.
  for (size_t i = 0; i + 1 < s.size();) {
    char next = s[i + 1];
    if (s[i] == '%' && IsDigit(next)) {
      const std::string& value = variables[static_cast<size_t>(next - '0')];
      s.replace(i, 2, value);
      // Stepping past the value keeps a "%2" inside variable 1 literal; "x%1y" with variable 1 =
      // "ab" becomes "xaby", and i moves from 1 to 3, onto 'y'.
      i += value.size();
      // Cutting after each replacement keeps the working line within 255 characters, however long
      // the values are.
      if (s.size() > kMaxScriptLine) s.resize(kMaxScriptLine);
    } else if (s[i] == '%' && next == '%') {
      s.erase(i, 1);
      // Stepping past the kept '%' makes "%%1" come out as a literal "%1".
      i += 1;
    } else if (s[i] == '%') {
      // A '%' before any other character leaves both characters as they are.
      i += 2;
    } else if (s[i] == '^') {
      // Two characters become one: "^M" gives code 77 % 32 = 13, a carriage return.
      s.replace(i, 2, 1, static_cast<char>(static_cast<unsigned char>(next) % 32));
      i += 1;
    } else {
      i += 1;
    }
  }
  return s;
}

std::string TakeText(std::string& rest) {
  // A text needs a delimiter, at least one character and a closer; with fewer than three
  // characters rest is left untouched.
  if (rest.size() < 3) return {};
  char close = ClosingDelimiter(rest[0]);
  size_t end = rest.find(close, 1);
  std::string text = rest.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  // For example, "{abc} x" gives "abc" and leaves " x"; without a closer the text runs to the end
  // and rest becomes empty.
  rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
  return text;
}

bool ReadReal(const std::string& word, double& value) {
  size_t pos = 0;
  SkipSign(word, pos);
  bool whole = SkipDigits(word, pos);
  bool fraction = false;
  if (pos < word.size() && word[pos] == '.') {
    ++pos;
    fraction = SkipDigits(word, pos);
  }
  // There must be a digit before or after the point, so "." and "-" are rejected.
  if (!whole && !fraction) return false;
  if (pos < word.size() && (word[pos] == 'E' || word[pos] == 'e')) {
    ++pos;
    SkipSign(word, pos);
    if (!SkipDigits(word, pos)) return false;
  }
  if (pos != word.size()) return false;
  value = std::strtod(word.c_str(), nullptr);
  // strtod only sees a word already checked; isfinite rejects an overflow such as "1e999".
  return std::isfinite(value);
}

bool ReadWhole(const std::string& word, int& value) {
  size_t pos = 0;
  SkipSign(word, pos);
  size_t digitsAt = pos;
  if (!SkipDigits(word, pos) || pos != word.size()) return false;
  std::string digits = word.substr(digitsAt);
  // Leading zeros are stripped but the last digit is kept, so "0000" gives "0" and "007" gives
  // "7"; the length check then counts only the digits that matter.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  if (digits.size() > kMaxDigits) return false;
  value = std::atoi(digits.c_str());
  // The word cannot be empty here, so word[0] is safe to read; a '+' sign leaves the value
  // positive.
  if (word[0] == '-') value = -value;
  return true;
}

int NumberArgument(const std::string& word) {
  double value = 0;
  // For example, "2.5" gives 3 because lround rounds halves away from zero, while "-1" and "40000"
  // give 0.
  if (!ReadReal(word, value) || value < 0 || value > kLargestNumber) return 0;
  return static_cast<int>(std::lround(value));
}

}  // namespace quillon::script

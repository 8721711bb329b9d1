/*
 * Turns any text into the forms the program shows and stores: DOS 8.3 names and paths, padded,
 * centred and trimmed strings, numbers as text, and caret notation expanded to control codes.
 * NormalisePath builds on MakeDosFileName, which builds on MakeNamePart for base and extension;
 * the padding functions share RepeatChar, which gives an empty string for a count of zero or less.
 * Upper-casing changes only the letters a to z, leaving other code-page bytes as they are.
 */
#include "ui/text_utils.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace quillon::ui {
namespace {

// Each of these becomes '-', the dot included, so a base or extension never holds one.
constexpr std::string_view kForbiddenNameChars = " .\"/\\[]:|<>+=;,?*";

// Upper case only, so lower-case vowels are never dropped.
bool IsVowel(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string MakeNamePart(std::string_view part, size_t maxLength) {
  std::string result(part);
  for (char& c : result) {
    if (kForbiddenNameChars.find(c) != std::string_view::npos) c = '-';
  }
  // Scans from the end leftwards and stops as soon as the part fits: "DOWNLOADS" (9) with
  // maxLength 8 passes S and D, drops the A and gives "DOWNLODS". Erasing at i-1 leaves the
  // characters still to scan in place.
  for (size_t i = result.size(); i > 0 && result.size() > maxLength; --i) {
    if (IsVowel(result[i - 1])) result.erase(i - 1, 1);
  }
  if (result.size() > maxLength) result.resize(maxLength);
  return result;
}

std::string MakeDosFileName(std::string_view name) {
  size_t dot = name.find('.');
  // Later dots fall into the extension and become '-'; no dot gives an empty extension and no dot
  // in the result.
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  std::string result = MakeNamePart(base, 8);
  std::string ext = MakeNamePart(extension, 3);
  if (!ext.empty()) result += "." + ext;
  return result;
}

std::string NormalisePath(std::string_view path) {
  std::string rest = UpperCaseCopy(Trim(path));
  std::string drive;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (rest[0] >= 'A' && rest[0] <= 'Z') drive = rest.substr(0, 2);
    // A colon in the second place drops both characters even when the first is not a letter.
    rest.erase(0, 2);
  }
  std::string result = drive;
  size_t start = 0;
  for (;;) {
    size_t slash = rest.find('\\', start);
    // With slash at npos the length runs past the end, so the last component reaches the end of
    // the string; each component becomes an 8.3 name by itself.
    result += MakeDosFileName(std::string_view(rest).substr(start, slash - start));
    if (slash == std::string::npos) break;
    result += '\\';
    start = slash + 1;
  }
  return result;
}

std::string RepeatChar(int count, char c) {
  return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string();
}

std::string PadRight(std::string_view text, int width) {
  // A negative width counts as 0, giving an empty string.
  std::string result(text.substr(0, static_cast<size_t>(std::max(width, 0))));
  return result + RepeatChar(width - static_cast<int>(result.size()), ' ');
}

std::string PadLeft(std::string_view text, int width) {
  std::string result(text.substr(0, static_cast<size_t>(std::max(width, 0))));
  return RepeatChar(width - static_cast<int>(result.size()), ' ') + result;
}

std::string Centre(int width, std::string_view text) {
  std::string cut(text.substr(0, static_cast<size_t>(std::max(width, 0))));
  int spare = width - static_cast<int>(cut.size());
  // An odd spare blank goes to the right: width 5 and "ab" give one blank, "ab", then two blanks.
  return RepeatChar(spare / 2, ' ') + cut + RepeatChar((spare + 1) / 2, ' ');
}

std::string PadWith(std::string_view text, char c, int width) {
  // Unlike PadRight, a longer text is not cut; the negative count adds nothing.
  return std::string(text) + RepeatChar(width - static_cast<int>(text.size()), c);
}

std::string Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\0'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

std::string TrimControls(std::string_view text) {
  // Code 32 is the blank, so blanks are trimmed too.
  auto control = [](char c) { return static_cast<uint8_t>(c) <= 32; };
  while (!text.empty() && control(text.front())) text.remove_prefix(1);
  while (!text.empty() && control(text.back())) text.remove_suffix(1);
  return std::string(text);
}

void UpperCase(std::string& s) {
  for (char& c : s) c = Upper(c);
}

std::string UpperCaseCopy(std::string_view text) {
  std::string result(text);
  UpperCase(result);
  return result;
}

const char* YesNoLetter(bool flag) {
  return flag ? "Y" : "N";
}

std::string TwoDigits(int n) {
  // Only the last two digits are kept: 7 gives "07", 123 gives "23".
  return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

std::string IntToText(int64_t n) {
  return std::to_string(n);
}

std::string DamagedFileNotice(const std::string& name, const std::string& problem) {
  return name + " is damaged: " + problem + ".";
}

std::string Counted(int64_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string CountText(int32_t n) {
  return PadWith(IntToText(n), ' ', 7);
}

std::string RealText(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string CharDisplay(char c) {
  auto code = static_cast<uint8_t>(c);
  std::string shown =
      code >= 32 ? std::string{'"', c, '"'} : std::string{'^', static_cast<char>(code + 64)};
  return PadWith(shown + " (" + IntToText(code) + ")", ' ', 9);
}

std::string ExpandControls(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // A caret that is the last character is kept as it is.
    if (text[i] != '^' || i + 1 == text.size()) {
      result += text[i];
      continue;
    }
    // The character after the caret is upper-cased, so "^m" and "^M" both give 13 (0x4D - 0x40).
    auto next = static_cast<uint8_t>(Upper(text[i + 1]));
    if (next == '^') {
      result += '^';
    } else if ((next >= 0x40 && next <= 0x5D) || next == 0x5F) {
      result += static_cast<char>(next - 0x40);
    } else {
      // Any other pair, such as "^1", is copied unchanged; the ++i below skips the second
      // character in every case.
      result += text.substr(i, 2);
    }
    ++i;
  }
  return result;
}

std::string NextWord(std::string& s) {
  size_t start = s.find_first_not_of(' ');
  if (start == std::string::npos) {
    s.clear();
    return {};
  }
  size_t end = s.find(' ', start);
  std::string word = s.substr(start, end - start);
  // "  ab  cd" gives "ab" and leaves "cd"; a word with nothing after it leaves s empty.
  size_t rest = end == std::string::npos ? std::string::npos : s.find_first_not_of(' ', end);
  s = rest == std::string::npos ? std::string() : s.substr(rest);
  return word;
}

bool DecimalNumber(std::string_view word, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  // An empty word or a bare sign is not a number.
  if (i == word.size()) return false;
  int64_t magnitude = 0;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    magnitude = magnitude * 10 + (word[i] - '0');
    // One past INT32_MAX is allowed so that -2147483648 fits, and the loop stops before long digit
    // strings could overflow int64.
    if (magnitude > int64_t{INT32_MAX} + 1) return false;
  }
  int64_t result = negative ? -magnitude : magnitude;
  // +2147483648 gets through the loop but is too large without a minus sign.
  if (result > INT32_MAX) return false;
  value = static_cast<int32_t>(result);
  return true;
}

}  // namespace quillon::ui

/*
 * Checks and normalises the mark texts typed on the topic marking screen. IsTopicMark accepts the
 * fixed words, a "DAT" prefix with a date condition checked by ValidDateCondition, an "AUT="
 * author of printable characters, or a number or range already in the form RangeMark would
 * produce. The helpers in the anonymous namespace check digit fields and turn them into numbers.
 */
#include "board/topic_mark_texts.h"

#include <algorithm>
#include <cstdint>

namespace quillon::board {
namespace {

// Empty text fails, so an empty half of a range, or a date field cut short by substr, is rejected.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Two digits at the place, as a number within the bounds.
bool TwoDigitsWithin(std::string_view text, size_t at, int low, int high) {
  std::string_view digits = text.substr(at, 2);
  if (!AllDigits(digits)) return false;
  // For example, "87" gives 8 * 10 + 7 = 87.
  int value = (digits[0] - '0') * 10 + (digits[1] - '0');
  return value >= low && value <= high;
}

// The digits as a number; the typed field is short enough for any of them to fit.
int64_t Number(std::string_view digits) {
  int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

bool ValidDateCondition(std::string_view text) {
  // "<870301" passes: 7 characters, '<', year 87, month 03, day 01. The day is not checked against
  // its month, so "=870231" passes too.
  if (text.size() != static_cast<size_t>(kDateConditionLength)) return false;
  if (text[0] != '<' && text[0] != '=' && text[0] != '>') return false;
  return TwoDigitsWithin(text, 1, 85, 99) && TwoDigitsWithin(text, 3, 1, 12) &&
         TwoDigitsWithin(text, 5, 1, 31);
}

bool IsTopicMark(std::string_view mark) {
  for (std::string_view word :
       {kKeepMark, kIgnoreMark, kIgnorePermanentMark, kNewMark, kAllMark, kLastMark}) {
    if (mark == word) return true;
  }
  // substr(3) drops "DAT", so "DAT<870301" hands "<870301" to the date check.
  if (mark.starts_with(kDatePrefix)) return ValidDateCondition(mark.substr(3));
  if (mark.starts_with(kAuthorPrefix)) {
    std::string_view author = mark.substr(4);
    // Control characters and DEL are refused; bytes above 0x7F are let through.
    return !author.empty() && author.size() <= static_cast<size_t>(kAuthorLength) &&
           std::none_of(author.begin(), author.end(),
                        [](char c) { return static_cast<uint8_t>(c) < 0x20 || c == 0x7F; });
  }
  // A range counts only when RangeMark leaves it unchanged. "100-109" and "0042" pass, while
  // "100-9", "109-100" and "042-050" fail because they would be rewritten.
  std::string range;
  return RangeMark(mark, range) && range == mark;
}

bool RangeMark(std::string_view text, std::string& mark) {
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    if (!AllDigits(text)) return false;
    mark = std::string(text);
    return true;
  }
  // Only the first dash splits the text. A leading or trailing dash fails, and a second dash makes
  // the second half fail AllDigits.
  if (dash == 0 || dash + 1 == text.size()) return false;
  std::string_view first = text.substr(0, dash);
  std::string second(text.substr(dash + 1));
  // A short second half borrows the first's leading digits: "100-9" becomes 100 and 109, and
  // "1234-56" becomes 1234 and 1256.
  if (second.size() < first.size()) {
    second = std::string(first.substr(0, first.size() - second.size())) + second;
  }
  if (!AllDigits(first) || !AllDigits(second)) return false;
  int64_t low = Number(first), high = Number(second);
  if (high < low) std::swap(low, high);
  // to_string drops leading zeros, and reversed halves have been swapped, so "109-100" gives
  // "100-109".
  mark = std::to_string(low) + "-" + std::to_string(high);
  return true;
}

}  // namespace quillon::board

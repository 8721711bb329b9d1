// The mark texts of the topic marking screen: what each mark key sets, and the checks of the
// date, author and range marks the user types. Pure: text in, mark out.
#pragma once

#include <string>
#include <string_view>

namespace quillon::board {

// The mark of a topic the next call leaves alone; a topic found by the check starts with it.
inline constexpr const char* kKeepMark = "KEEP";
inline constexpr const char* kIgnoreMark = "IGN";
inline constexpr const char* kIgnorePermanentMark = "IGN PER";
inline constexpr const char* kNewMark = "NEW";
inline constexpr const char* kAllMark = "ALL";
inline constexpr const char* kLastMark = "LAST";
inline constexpr const char* kDatePrefix = "DAT";
inline constexpr const char* kAuthorPrefix = "AUT=";

// The typed lengths of the date condition, the author and the range.
inline constexpr int kDateConditionLength = 7;
inline constexpr int kAuthorLength = 12;
inline constexpr int kRangeLength = 9;

// A date condition: "<", "=" or ">" and YYMMDD with the year 85..99, the month 1..12 and the day
// 1..31, for a "DAT" mark such as "DAT<870301".
bool ValidDateCondition(std::string_view text);

// The mark a typed message number or range makes: a number stays as typed; "first-second" gives
// both in decimal, the smaller first, the second taking the missing leading digits of the first
// when it is shorter ("100-9" is 100-109). False when the text is neither.
bool RangeMark(std::string_view text, std::string& mark);

// True when a topic's mark is one the marking screen sets: "KEEP", "IGN", "IGN PER", "NEW",
// "ALL", "LAST", "DAT" and a date condition, "AUT=" and an address, a number or a range.
bool IsTopicMark(std::string_view mark);

}  // namespace quillon::board

// String, file-name, number and character utilities shared by the whole program. Strings hold
// code-page-437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillon::ui {

// --- File names.

// Replaces the characters DOS forbids in names by "-", drops the vowels A, E, I, O, U from the
// end leftwards while the part is too long, then cuts it to maxLength.
std::string MakeNamePart(std::string_view part, size_t maxLength);
// An 8.3 name from any text: base and extension (split at the first ".") made valid.
std::string MakeDosFileName(std::string_view name);
// Trims and upper-cases a path, drops an invalid drive and makes every component a valid
// 8.3 name.
std::string NormalisePath(std::string_view path);

// --- Padding, trimming, case.

std::string RepeatChar(int count, char c);
// The text cut to width, blanks added on the right (PadRight) or left (PadLeft) up to width.
std::string PadRight(std::string_view text, int width);
std::string PadLeft(std::string_view text, int width);
// The text cut to width and centred in it with blanks.
std::string Centre(int width, std::string_view text);
// c appended until the length is width; a longer text is kept whole.
std::string PadWith(std::string_view text, char c, int width);
// Without leading and trailing blanks and NUL characters.
std::string Trim(std::string_view s);
// Without leading and trailing characters with codes up to 32.
std::string TrimControls(std::string_view text);
void UpperCase(std::string& s);
std::string UpperCaseCopy(std::string_view text);

// --- Numbers and characters.

const char* YesNoLetter(bool flag);
// 0..99 as two digits with a leading zero.
std::string TwoDigits(int n);
std::string IntToText(int64_t n);
// The notice of a damaged work file: "PCPROG.DBF is damaged: " and the problem.
std::string DamagedFileNotice(const std::string& name, const std::string& problem);
// n and what it counts: "1 file", "2 files".
std::string Counted(int64_t n, const std::string& one, const std::string& many);
// n in decimal, padded with blanks on the right to 7 columns.
std::string CountText(int32_t n);
std::string RealText(double value, int decimals);
// A character for the setup screens: "?" (63) or ^C (3), padded to 9 columns.
std::string CharDisplay(char c);
// Caret notation of modem strings: "^M" is a carriage return, "^^" one caret.
std::string ExpandControls(std::string_view text);
// Takes the first blank-separated word off s.
std::string NextWord(std::string& s);
// A whole word read as a decimal number with an optional sign; false when it is empty, holds
// anything else, or does not fit 32 bits.
bool DecimalNumber(std::string_view word, int32_t& value);

}  // namespace quillon::ui

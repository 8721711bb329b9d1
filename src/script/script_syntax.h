// The syntax of a script line: the substitution of variables and carets, the words, and the
// text, number and digit arguments. Pure text work, shared by the script file's operations and
// the interpreter. A script is outside input: every text is cut to the length of the field it
// fills.
#pragma once

#include <array>
#include <string>

namespace quillon::script {

// The longest line, variable and working text; the rest of a longer one is cut off.
inline constexpr size_t kMaxScriptLine = 255;

// The first word of the line, upper-cased.
std::string FirstWordUpper(const std::string& line);
// True when the line is the header of script `digit`: its first word is "SCRIPT" (in any case)
// and its second word is exactly the digit.
bool IsHeaderOf(const std::string& line, char digit);

// The line with "%" and a digit replaced by that variable, "%%" by "%", and "^" and a
// character by the control character of that character's code modulo 32.
std::string Substitute(const std::string& line, const std::array<std::string, 10>& variables);

// Takes a text argument off the front of rest: the first character is the delimiter ({, [, (,
// < and ` close with }, ], ), > and '; any other closes itself), the text runs to the closing
// delimiter or the end. With fewer than three characters left the text is empty and nothing
// is taken.
std::string TakeText(std::string& rest);

// A word read as a decimal real number (an optional sign, digits, a fraction, an exponent);
// false when it is empty or does not read whole.
bool ReadReal(const std::string& word, double& value);
// A word read as a whole decimal number with an optional sign.
bool ReadWhole(const std::string& word, int& value);
// A number argument: the word's value rounded to the nearest whole number, or 0 when the word
// does not read, is negative or lies above 32767.
int NumberArgument(const std::string& word);

}  // namespace quillon::script

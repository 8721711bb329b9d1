/*
 * Checks the parsing helpers of the script language without any service or file: substitution of
 * %n variables and ^ control codes into a line, taking one delimited text argument off the front
 * of a line, reading number arguments and whole numbers, and recognising a script's header line
 * and a line's first word. Each part is a table of cases run in a loop, with the input printed on
 * failure.
 */
#include "script/script_syntax.h"

#include <gtest/gtest.h>

namespace quillon::script {
namespace {

TEST(ScriptSyntaxTest, Substitution) {
  // Ten slots, %0 to %9; slots left unset are empty, so "%3" below is replaced by nothing.
  std::array<std::string, 10> vars;
  vars[1] = "one";
  vars[2] = "%1^M";  // inserted text is not scanned again
  // Two copies of this 250-character value give a 507-character line, well past the limit.
  vars[9] = std::string(250, 'x');
  struct Case {
    const char* line;
    std::string expected;
  };
  // A caret turns the next character into a control code, case-insensitively: from these cases
  // '^M' and '^m' give 13, '^[' gives 27 and '^^' gives 30, each 64 below the character. A '%' not
  // followed by a digit or '%' is copied with that character.
  const Case cases[] = {
      {"SENDLINE '%1'", "SENDLINE 'one'"},
      {"%2 and %1", "%1^M and one"},
      {"100%% sure", "100% sure"},
      {"%%1", "%1"},  // "%%" becomes "%", and scanning goes on after it
      {"%a%1", "%aone"},
      {"%^M", "%^M"},  // the character after a lone "%" is not examined
      {"a%1b", "aoneb"},
      {"^M^m^[", "\r\r\x1B"},
      {"^^x", std::string("\x1Ex")},
      {"end%", "end%"},  // the last character is never examined
      {"end^", "end^"},
      {"%1", "one"},
      {"%3.", "."},  // an empty variable
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Substitute(c.line, vars), c.expected) << c.line;
  }
  // A line that grows beyond 255 characters is cut.
  std::string grown = Substitute("NOTE '%9%9'", vars);
  EXPECT_EQ(grown.size(), kMaxScriptLine);
  EXPECT_EQ(grown.substr(0, 6), "NOTE '");
}

TEST(ScriptSyntaxTest, TextArguments) {
  struct Case {
    const char* rest;
    const char* text;
    const char* left;
  };
  // The first character is the delimiter: an opening bracket closes with its mate, a backquote
  // here with an apostrophe, any other character with itself. With no closing delimiter the rest
  // is taken; with fewer than three characters nothing is taken and the line is left whole.
  const Case cases[] = {
      {"'abc' x", "abc", " x"},
      {"{a}b}", "a", "b}"},
      {"[a]", "a", ""},
      {"(a)", "a", ""},
      {"<a>", "a", ""},
      {"`it's'", "it", "s'"},
      {"/no end", "no end", ""},
      {"xax", "a", ""},
      {"''", "", "''"},  // fewer than three characters: nothing is taken
      {"'a", "", "'a"},
      {"'a'", "a", ""},
      {"\"cmd\" \"?\"", "cmd", " \"?\""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string rest = c.rest;
    EXPECT_EQ(TakeText(rest), c.text) << c.rest;
    EXPECT_EQ(rest, c.left) << c.rest;
  }
}

TEST(ScriptSyntaxTest, NumbersAndWords) {
  struct Case {
    const char* word;
    int number;
  };
  // Decimals round to the nearest whole number (2.5 gives 3, .5 gives 1) and exponents are read;
  // negative, empty, partly numeric and out-of-range values above 32767 all give 0.
  const Case cases[] = {{"5", 5},     {"2.5", 3}, {"2.4", 2}, {"1e2", 100},     {"-1", 0},
                        {"", 0},      {"x", 0},   {"5x", 0},  {"32767", 32767}, {"32768", 0},
                        {"1e999", 0}, {"+7", 7},  {".5", 1},  {"3.", 3}};
  for (const Case& c : cases) EXPECT_EQ(NumberArgument(c.word), c.number) << c.word;

  int value = 0;
  // ReadWhole takes digits only and fails on letters, empty text, or a value too large for an int.
  EXPECT_TRUE(ReadWhole("03", value));
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(ReadWhole("0000000000000007", value));  // leading zeros do not overflow
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(ReadWhole("99999999999", value));
  EXPECT_FALSE(ReadWhole("3a", value));
  EXPECT_FALSE(ReadWhole("", value));

  // Leading blanks and letter case are ignored, but the word must be exactly "script" and the
  // number exactly the one character.
  EXPECT_TRUE(IsHeaderOf("  script  3 Log on", '3'));
  EXPECT_TRUE(IsHeaderOf("SCRIPT 3", '3'));
  EXPECT_FALSE(IsHeaderOf("Script 03", '3'));
  EXPECT_FALSE(IsHeaderOf("Scripts 3", '3'));
  EXPECT_FALSE(IsHeaderOf("Script 4", '3'));
  EXPECT_EQ(FirstWordUpper("  endScript now"), "ENDSCRIPT");
}

}  // namespace
}  // namespace quillon::script

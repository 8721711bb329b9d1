/*
 * Table-driven checks of the text helpers: DOS path normalisation and short names, padding and
 * centring, trimming, number and character formatting, caret control codes, taking words off a
 * string, and strict 32-bit decimal parsing. Each case is given with its exact expected string, so
 * widths and blanks are part of what is checked.
 */
#include "ui/text_utils.h"

#include <gtest/gtest.h>

namespace quillon::ui {
namespace {

TEST(TextUtilsTest, NormalisePathMakesValidDosNames) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"my file.text", "MY-FILE.TXT"},
      {"longfilename", "LONGFLNM"},
      {"c:\\dos dir\\notes.txt", "C:\\DOS-DIR\\NOTES.TXT"},
      {"1:\\X", "\\X"},
      {"  a:readme  ", "A:README"},
      {"x.y.z", "X.Y-Z"},
      {"..\\..\\etc", ".-\\.-\\ETC"},
      {"a/b?c*", "A-B-C-"},
      {"", ""},
  };
  // Blanks and the characters '/', '?' and '*' become '-', and each name is upper-cased. A long
  // name is shortened by dropping vowels, and only a letter is kept as a drive. After the first
  // dot, any further dot becomes '-', so "x.y.z" gives "X.Y-Z" and ".." gives ".-". Outer blanks
  // are trimmed, and an empty path stays empty.
  for (const auto& c : cases) EXPECT_EQ(NormalisePath(c.in), c.out) << c.in;
}

TEST(TextUtilsTest, MakeNamePartDropsVowelsFromTheEndThenCuts) {
  // Ten vowels down to 8: the last two, O and U, are dropped from the end, which leaves
  // "AEIOUAEI".
  EXPECT_EQ(MakeNamePart("AEIOUAEIOU", 8), "AEIOUAEI");  // vowels only: dropped until 8 remain
  EXPECT_EQ(MakeNamePart("BCDFGHJKLM", 8), "BCDFGHJK");  // no vowels: cut
  // Dropping the one vowel E from "TEXT" leaves the 3 letters wanted.
  EXPECT_EQ(MakeNamePart("TEXT", 3), "TXT");
  // MakeDosFileName keeps the case as given, and upper-casing is left to NormalisePath.
  EXPECT_EQ(MakeDosFileName("readme"), "readme");  // no extension, no dot
  EXPECT_EQ(MakeDosFileName("A."), "A");
}

TEST(TextUtilsTest, PaddingAndTrimming) {
  EXPECT_EQ(PadRight("abc", 5), "abc  ");
  // PadRight and PadLeft cut a longer string down to the width, but PadWith leaves it whole.
  EXPECT_EQ(PadRight("abcdef", 3), "abc");
  EXPECT_EQ(PadLeft("ab", 4), "  ab");
  EXPECT_EQ(PadLeft("abcdef", 2), "ab");
  EXPECT_EQ(Centre(6, "ab"), "  ab  ");
  // The 3 spare columns are split with 1 on the left and 2 on the right.
  EXPECT_EQ(Centre(5, "ab"), " ab  ");
  EXPECT_EQ(Centre(2, "abcd"), "ab");
  EXPECT_EQ(PadWith("ab", '.', 5), "ab...");
  EXPECT_EQ(PadWith("abcdef", '.', 3), "abcdef");
  EXPECT_EQ(RepeatChar(3, '-'), "---");
  EXPECT_EQ(RepeatChar(-1, '-'), "");
  // The string is built with an explicit length of 7 so its NULs survive. Trim removes NULs as
  // well as blanks.
  EXPECT_EQ(Trim(std::string(" \0a b\0 ", 7)), "a b");
  // Tab, CR, LF, blank and 0x1F are all stripped from both ends.
  EXPECT_EQ(TrimControls("\r\n\t x y \x1f"), "x y");
  // Only a to z are changed, and '{' and the byte 0x81 pass through.
  EXPECT_EQ(UpperCaseCopy("abz{\x81"), "ABZ{\x81");
}

TEST(TextUtilsTest, NumbersAndCharacters) {
  EXPECT_EQ(TwoDigits(7), "07");
  EXPECT_EQ(TwoDigits(42), "42");
  EXPECT_EQ(IntToText(-12), "-12");
  // CountText pads to 7 columns, and a longer number is shown whole.
  EXPECT_EQ(CountText(123), "123    ");
  EXPECT_EQ(CountText(123456789), "123456789");
  EXPECT_EQ(RealText(35, 2), "35.00");
  EXPECT_EQ(RealText(1.25, 1), "1.2");
  EXPECT_STREQ(YesNoLetter(true), "Y");
  // Printable characters are quoted and control characters use caret form, with 3 as ^C and 27 as
  // ^[. Every result is padded to 9 characters.
  EXPECT_EQ(CharDisplay('?'), "\"?\" (63) ");
  EXPECT_EQ(CharDisplay('\x03'), "^C (3)   ");
  EXPECT_EQ(CharDisplay('\x1b'), "^[ (27)  ");
}

TEST(TextUtilsTest, ExpandControls) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"^M", "\r"},   {"AT^^", "AT^"}, {"AT^", "AT^"}, {"^m^j", "\r\n"}, {"^@x", "\0x"},
      {"^_", "\x1f"}, {"^1", "^1"},    {"^~", "^~"},   {"a^^M", "a^M"},  {"ATZ", "ATZ"},
  };
  // A caret and a character from @ to _, in either case of letter, gives that code minus 64. "^^"
  // gives a caret, and a caret at the end or before any other character stays as it is.
  for (const auto& c : cases) {
    // The "^@x" result holds a NUL, so its length is given as 2 rather than measured with strlen.
    std::string expected =
        std::string(c.out, c.in[1] == '@' ? 2 : std::char_traits<char>::length(c.out));
    EXPECT_EQ(ExpandControls(c.in), expected) << c.in;
  }
}

TEST(TextUtilsTest, NextWordTakesWordsOffTheFront) {
  std::string s = "  first second   third ";
  EXPECT_EQ(NextWord(s), "first");
  // The word and the blanks after it are removed, but the blanks inside the rest are kept.
  EXPECT_EQ(s, "second   third ");
  EXPECT_EQ(NextWord(s), "second");
  EXPECT_EQ(NextWord(s), "third");
  EXPECT_EQ(s, "");
  s = "    ";
  // A string of only blanks gives an empty word and is emptied too.
  EXPECT_EQ(NextWord(s), "");
  EXPECT_EQ(s, "");
}

TEST(TextUtilsTest, DecimalNumbersAreWholeWordsThatFit32Bits) {
  struct Case {
    const char* word;
    bool valid;
    int32_t value;
  };
  // Sign, leading zeros and the exact int32 limits are accepted. Overflow by one, an empty word, a
  // bare sign, a trailing non-digit, an exponent and a leading blank are all rejected.
  for (const Case& c :
       {Case{"17", true, 17}, Case{"+5", true, 5}, Case{"-30", true, -30}, Case{"007", true, 7},
        Case{"2147483647", true, 2147483647}, Case{"-2147483648", true, INT32_MIN},
        Case{"2147483648", false, 0}, Case{"", false, 0}, Case{"-", false, 0}, Case{"5:", false, 0},
        Case{"1e3", false, 0}, Case{" 5", false, 0}}) {
    int32_t value = 0;
    EXPECT_EQ(DecimalNumber(c.word, value), c.valid) << c.word;
    // On failure the value is not checked, so nothing is assumed about what DecimalNumber leaves
    // in it.
    if (c.valid) {
      EXPECT_EQ(value, c.value) << c.word;
    }
  }
}

}  // namespace
}  // namespace quillon::ui

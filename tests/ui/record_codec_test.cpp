/*
 * Checks the record codec. It converts between doubles and a six-byte real format, and it reads
 * and writes packed records of length-prefixed strings and low-byte-first integers. The reader
 * keeps going after its bytes run out, returning zeros and reporting the failure through Ok.
 */
#include "ui/record_codec.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillon::ui {
namespace {

// Each value must encode to exactly these bytes and decode back within a relative error of 1e-11.
// Zero gets a tolerance of 0, so it must decode exactly.
TEST(RecordCodecTest, Real6KnownValues) {
  const struct {
    double value;
    Real6 bytes;
  } cases[] = {
      {0.0, {0, 0, 0, 0, 0, 0}},        {1.0, {0x81, 0, 0, 0, 0, 0}},
      {-1.0, {0x81, 0, 0, 0, 0, 0x80}}, {0.5, {0x80, 0, 0, 0, 0, 0}},
      {60.0, {0x86, 0, 0, 0, 0, 0x70}}, {35.0, {0x86, 0, 0, 0, 0, 0x0C}},
      {5.0, {0x83, 0, 0, 0, 0, 0x20}},  {0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeReal6(c.value), c.bytes) << c.value;
    EXPECT_NEAR(DecodeReal6(c.bytes), c.value, std::fabs(c.value) * 1e-11) << c.value;
  }
}

// Values below the range, and NaN, encode as all zero bytes. Values above it saturate with the
// first byte at 0xFF.
TEST(RecordCodecTest, Real6EdgesOfTheRange) {
  EXPECT_EQ(EncodeReal6(1e-45), Real6{});         // too small: zero
  EXPECT_EQ(EncodeReal6(std::nan("")), Real6{});  // not a number: zero
  EXPECT_EQ(EncodeReal6(1e300)[0], 0xFF);         // too large: the largest
  EXPECT_EQ(EncodeReal6(-INFINITY)[5], 0xFF);     // with its sign
  EXPECT_DOUBLE_EQ(DecodeReal6(EncodeReal6(1234.5678)), DecodeReal6(EncodeReal6(1234.5678)));
  EXPECT_NEAR(DecodeReal6(EncodeReal6(1234.5678)), 1234.5678, 1e-8);
  EXPECT_EQ(EncodeReal6(1.0 - 1e-14)[0], 0x81);  // rounds up into the next exponent
}

// String(3) reads a length byte of 5 and keeps 3 characters, yet still skips all 5. FixedString
// keeps only its space of 5, whatever the length byte says. U16 reads 0x34 0x12 as 0x1234. Past
// the end, I32 and U8 give 0 and Ok turns false.
TEST(RecordCodecTest, ReaderStopsAtTheEndAndCutsStrings) {
  std::string bytes = std::string("\x05hello") +
                      std::string(
                          "\x09"
                          "abc\0\0",
                          6) +
                      "\x34\x12";
  RecordReader in(bytes);
  EXPECT_EQ(in.String(3), "hel");
  EXPECT_EQ(in.FixedString(5, 255),
            std::string("abc\0\0", 5));  // the length byte says 9, the space 5
  EXPECT_EQ(in.U16(), 0x1234);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(in.I32(), 0);
  EXPECT_FALSE(in.Ok());
  EXPECT_EQ(in.U8(), 0);

  // A length byte that claims more characters than follow also turns Ok false.
  RecordReader shortString(
      std::string_view("\x09"
                       "ab"));
  shortString.String();
  EXPECT_FALSE(shortString.Ok());

  // FixedString cuts the text to the space given and writes the stored length first. Integers are
  // written low byte first in two's complement, so -2 becomes FE FF FF FF.
  RecordWriter out;
  out.FixedString("abcdef", 4);
  out.I32(-2);
  out.I16(-1);
  EXPECT_EQ(out.Bytes(), std::string("\x04"
                                     "abcd"
                                     "\xFE\xFF\xFF\xFF"
                                     "\xFF\xFF"));
}

}  // namespace
}  // namespace quillon::ui

// Field-by-field codecs for the program's binary files: little-endian integers, one-byte
// Booleans and characters, length-prefixed strings (variable, or in a fixed space), and the
// 6-byte real format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon::ui {

// The 6-byte real: byte 0 the exponent biased by 129 (0 means the value 0), bytes 1..5 the
// mantissa from least to most significant with an implied leading 1, the top bit of byte 5
// the sign. Values too large for the format are stored as its largest magnitude; NaN as 0.
using Real6 = std::array<uint8_t, 6>;
Real6 EncodeReal6(double value);
double DecodeReal6(const Real6& bytes);

class RecordWriter {
 public:
  void U8(uint8_t value) { bytes_ += static_cast<char>(value); }
  void Char(char value) { bytes_ += value; }
  void Bool(bool value) { U8(value ? 1 : 0); }
  void U16(uint16_t value);
  void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
  void I32(int32_t value);
  void Real(double value);
  // A length byte and the characters (at most 255).
  void String(std::string_view s);
  // A length byte and a space of capacity bytes, the unused places zero.
  void FixedString(std::string_view s, size_t capacity);
  void Zeros(size_t count) { bytes_.append(count, '\0'); }

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Reads fields from bytes; a read past the end gives zero values and makes Ok() false for
// good.
class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  size_t Remaining() const { return bytes_.size() - next_; }

  uint8_t U8();
  char Char() { return static_cast<char>(U8()); }
  bool Bool() { return U8() != 0; }
  uint16_t U16();
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32();
  double Real();
  // A length byte and that many characters; the result is cut to maxLength.
  std::string String(size_t maxLength = 255);
  // A length byte and a space of capacity bytes; the result is cut to the space and to
  // maxLength.
  std::string FixedString(size_t capacity, size_t maxLength);
  void Skip(size_t count) { Take(count); }

 private:
  std::string_view Take(size_t count);  // empty (and not Ok) when fewer bytes remain

  std::string_view bytes_;
  size_t next_ = 0;
  bool ok_ = true;
};

}  // namespace quillon::ui

/*
 * Turns typed fields into and out of a byte string in file order. RecordWriter appends each field
 * to its buffer. RecordReader walks a view of the bytes with one position, and every read goes
 * through Take, which fails for good once a field would run past the end.
 */
#include "ui/record_codec.h"

#include <algorithm>
#include <cmath>

namespace quillon::ui {
namespace {

constexpr int kExponentBias = 129;
constexpr int kMantissaBits = 39;

}  // namespace

Real6 EncodeReal6(double value) {
  Real6 bytes{};
  if (std::isnan(value) || value == 0) return bytes;
  bool negative = value < 0;
  int exponent;
  double fraction = std::frexp(std::fabs(value), &exponent);  // 0.5 <= fraction < 1
  // |value| = 1.m * 2^(exponent - 1)
  auto mantissa =
      static_cast<uint64_t>(std::llround((fraction * 2 - 1) * std::ldexp(1.0, kMantissaBits)));
  if (mantissa >> kMantissaBits) {  // rounded up to the next power of two
    mantissa = 0;
    ++exponent;
  }
  int biased = exponent - 1 + kExponentBias;
  // Magnitudes below the format's range are stored as 0.
  if (biased <= 0) return bytes;
  if (biased > 255 || std::isinf(value)) {
    biased = 255;
    mantissa = (uint64_t{1} << kMantissaBits) - 1;
  }
  bytes[0] = static_cast<uint8_t>(biased);
  // Only 39 mantissa bits are stored, so the top bit of byte 5 is free for the sign.
  for (int i = 1; i <= 5; ++i) bytes[i] = static_cast<uint8_t>(mantissa >> (8 * (i - 1)));
  if (negative) bytes[5] |= 0x80;
  return bytes;
}

double DecodeReal6(const Real6& bytes) {
  if (bytes[0] == 0) return 0;
  uint64_t mantissa = 0;
  for (int i = 5; i >= 1; --i) mantissa = (mantissa << 8) | bytes[i];
  mantissa &= (uint64_t{1} << kMantissaBits) - 1;
  double magnitude = std::ldexp(1.0 + std::ldexp(static_cast<double>(mantissa), -kMantissaBits),
                                bytes[0] - kExponentBias);
  return (bytes[5] & 0x80) ? -magnitude : magnitude;
}

void RecordWriter::U16(uint16_t value) {
  U8(static_cast<uint8_t>(value));
  U8(static_cast<uint8_t>(value >> 8));
}

void RecordWriter::I32(int32_t value) {
  auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(bits >> (8 * i)));
}

void RecordWriter::Real(double value) {
  Real6 bytes = EncodeReal6(value);
  bytes_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void RecordWriter::String(std::string_view s) {
  s = s.substr(0, 255);
  U8(static_cast<uint8_t>(s.size()));
  bytes_ += s;
}

void RecordWriter::FixedString(std::string_view s, size_t capacity) {
  s = s.substr(0, std::min<size_t>(capacity, 255));
  U8(static_cast<uint8_t>(s.size()));
  bytes_ += s;
  // A string cut to the capacity gets no zeros; with a capacity over 255 the space past the 255
  // characters is zero.
  Zeros(capacity - s.size());
}

std::string_view RecordReader::Take(size_t count) {
  // After one failed read every later read fails too, even when enough bytes remain.
  if (!ok_ || count > Remaining()) {
    ok_ = false;
    return {};
  }
  std::string_view taken = bytes_.substr(next_, count);
  next_ += count;
  return taken;
}

uint8_t RecordReader::U8() {
  std::string_view b = Take(1);
  return b.empty() ? 0 : static_cast<uint8_t>(b[0]);
}

uint16_t RecordReader::U16() {
  std::string_view b = Take(2);
  if (b.empty()) return 0;
  return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8);
}

int32_t RecordReader::I32() {
  std::string_view b = Take(4);
  uint32_t bits = 0;
  // Built from the last byte down, so byte 0 ends up least significant; a failed read takes no
  // bytes and gives 0.
  for (size_t i = b.size(); i > 0; --i) bits = (bits << 8) | static_cast<uint8_t>(b[i - 1]);
  return static_cast<int32_t>(bits);
}

double RecordReader::Real() {
  std::string_view b = Take(6);
  Real6 bytes{};
  std::copy(b.begin(), b.end(), bytes.begin());
  return DecodeReal6(bytes);
}

std::string RecordReader::String(size_t maxLength) {
  size_t length = U8();
  // The full length is taken even when the result is cut, so the next field starts in the right
  // place.
  return std::string(Take(length).substr(0, maxLength));
}

std::string RecordReader::FixedString(size_t capacity, size_t maxLength) {
  size_t length = U8();
  std::string_view space = Take(capacity);
  // The whole capacity is taken, whatever the length byte says.
  return std::string(space.substr(0, std::min({length, capacity, maxLength})));
}

}  // namespace quillon::ui

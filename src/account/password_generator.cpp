#include "account/password_generator.h"

#include <limits>

#include "platform/platform.h"

namespace quillon::account {

namespace {

constexpr int kLetters = 8;
constexpr int kWords = 2;

}  // namespace

bool SecureUniform(uint32_t n, uint32_t& value) {
  // 2^32 mod n draws at the top of the range are refused, so that every result has the same
  // number of draws leading to it.
  const uint64_t range = uint64_t{std::numeric_limits<uint32_t>::max()} + 1;
  const uint64_t limit = range - range % n;
  for (;;) {
    uint8_t bytes[4];
    if (!platform::Current().SecureRandom(bytes, sizeof bytes)) return false;
    const uint64_t draw = uint64_t{bytes[0]} | uint64_t{bytes[1]} << 8 | uint64_t{bytes[2]} << 16 |
                          uint64_t{bytes[3]} << 24;
    if (draw < limit) {
      value = static_cast<uint32_t>(draw % n);
      return true;
    }
  }
}

bool RandomLetters(std::string& password) {
  std::string letters;
  for (int i = 0; i < kLetters; ++i) {
    uint32_t letter;
    if (!SecureUniform(26, letter)) return false;
    letters += static_cast<char>('A' + letter);
  }
  password = letters;
  return true;
}

bool RandomWords(std::string& password) {
  std::string words;
  for (int i = 0; i < kWords; ++i) {
    uint32_t word;
    if (!SecureUniform(kPasswordWordCount, word)) return false;
    words.append(PasswordWords + word * kPasswordWordLength, kPasswordWordLength);
  }
  password = words;
  return true;
}

}  // namespace quillon::account

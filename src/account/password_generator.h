// Generated passwords: eight random capital letters, or two random words of the word table.
// Every choice comes from the system's secure random source and is uniform over its range.
#pragma once

#include <cstdint>
#include <string>

namespace quillon::account {

inline constexpr int kPasswordWordCount = 2613;
inline constexpr int kPasswordWordLength = 4;
// The word table: kPasswordWordCount words of four capital letters in one run of letters.
extern const char PasswordWords[];

// A number uniform over 0..n - 1 (n at least 1): 32-bit draws from the secure random source
// that would make some results likelier (those at or above the largest multiple of n) are
// drawn again. False when the source fails.
bool SecureUniform(uint32_t n, uint32_t& value);
// Eight letters, each uniform over "A".."Z"; false (and password unchanged) when the source
// fails.
bool RandomLetters(std::string& password);
// Two words of the table, each uniform over all of them; false as above.
bool RandomWords(std::string& password);

}  // namespace quillon::account

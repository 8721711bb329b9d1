// Password hashing for the accounts table: passwords are never stored or logged in the clear.
// A password is kept as a random salt and an iterated SHA-256 of salt and password.
#pragma once

#include <string>
#include <string_view>

namespace quillon::orviad {

struct PasswordHash {
  std::string salt;  // 16 random bytes
  std::string hash;  // 32 bytes
};

// Hashes `password` with a fresh random salt.
PasswordHash HashPassword(std::string_view password);

// True when `password` matches the stored salt and hash (compared in constant time).
bool CheckPassword(std::string_view password, const PasswordHash& stored);

// SHA-256 digest of `data` (32 bytes).
std::string Sha256(std::string_view data);

}  // namespace quillon::orviad

// The address list: the user's directory of OV Mail addresses in a text file (the
// configuration's AddressFile). Each entry is two lines: the address padded or cut to 12
// characters, two blanks and the name; then two blanks and the other information. Entries are
// kept in ascending order of the address, each address once. A name in square brackets is
// provisional: a later name replaces it. The file work below has no screen.
#pragma once

#include <string>
#include <vector>

namespace quillon::mail {

inline constexpr int kListAddressLength = 12;
inline constexpr const char* kAddressTempFile = "_TEMP_.$$$";

struct AddressEntry {
  std::string address;  // the first word of line 1
  std::string name;     // the rest of line 1 after the word and its blanks
  std::string other;    // line 2 as stored
};

// Splits the lines of a list into entries (a last line 1 without its line 2 gets an empty one).
std::vector<AddressEntry> ParseAddressList(const std::string& bytes);
// Reads the list file; false when it cannot be read.
bool ReadAddressList(const std::string& fileName, std::vector<AddressEntry>& entries);

// Inserts or replaces the entry of address, rewriting the list through a temporary file beside
// it; a stored plain name is kept over the one given. False (and the list unchanged) on an
// error.
bool SaveAddress(const std::string& address, const std::string& name, const std::string& other);

// The other information of the entry of address, trimmed; empty when there is none.
std::string FindOtherInfo(const std::string& address);

}  // namespace quillon::mail

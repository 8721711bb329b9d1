// A search through a byte range of a file, read in large blocks, comparing in upper case
// (letters a-z only).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_files.h"

namespace quillon::util {

// Looks for pattern (already in upper case) in the bytes from..to of the file. On success
// found is the offset of the first occurrence, or -1 when there is none; an empty pattern
// occurs nowhere. Returns a DOS error code.
int FindInFile(platform::dos::DosFile& file, std::vector<char>& buffer, int64_t from, int64_t to,
               const std::string& pattern, int64_t& found);

}  // namespace quillon::util

// The order index <WorkFileBase>.IDX: the record numbers of the file database, unsigned 16-bit
// little-endian, in the order the files are shown (ascending file number as long as every
// check finds files newer than the previous one). In memory it is library::state.LibraryIndex.
//
// The index holds at most 32,767 entries, the highest position a file mark can name; a longer
// one keeps its newest (last) entries. An index that does not match its database (an entry
// outside the table or naming a record that fails the table's checks, an entry twice, fewer
// entries than the table has sound records) is rebuilt from the table in order of file number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::library {

inline constexpr int32_t kMaxLibraryIndexEntries = 32767;

std::string EncodeLibraryIndex(const std::vector<uint16_t>& entries);
// Every whole 2-byte entry; a trailing odd byte is dropped.
std::vector<uint16_t> DecodeLibraryIndex(std::string_view bytes);

// The file number IndexFromFileNumbers is given for a record that fails the table's checks.
inline constexpr int32_t kUnusedRecord = INT32_MIN;

// True when the entries name distinct records of the table that pass its checks (`sound`, one
// flag per record) and as many of them as the index can hold.
bool IndexMatchesTable(const std::vector<uint16_t>& entries, const std::vector<bool>& sound);
// The entries of a table whose records have these file numbers (-1 where a record's number is
// not a number, kUnusedRecord where the record fails the checks and is left out): ordered by
// file number, then record number, the newest kept.
std::vector<uint16_t> IndexFromFileNumbers(const std::vector<int32_t>& numbers);
// Drops the oldest entries of an index longer than it may be; how many were dropped.
int32_t TrimLibraryIndex(std::vector<uint16_t>& entries);

// The current GuildHouse's index: loaded once (LibraryIndexLoaded) from <WorkFileBase>.IDX and
// checked against <WorkFileBase>.DBF, rebuilt and saved when it does not match (with a notice
// when the table holds files).
void LoadLibraryIndex();
// Writes the loaded index over <WorkFileBase>.IDX (through a temporary file beside it).
void SaveLibraryIndex();
void FreeLibraryIndex();

}  // namespace quillon::library

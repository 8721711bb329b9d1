// The Software Libraries' stored data: each GuildHouse with a library has numbered libraries
// and one numbered list of files across them (numbers in upload order, so the newest file has
// the highest number). A file listed here may carry content in `library_files` (the seed's
// [file] records); the others are described only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/database.h"

namespace quillon::orviad {

struct ListedFile {
  std::int64_t number = 0;
  int library = 1;
  std::string name;
  char type = 'B';  // 'T' a text file, 'B' any other
  std::string uploader;
  std::string uploaded;  // YYMMDD
  std::int64_t size = 0;
  std::int64_t downloads = 0;
  std::string description;
};

struct LibraryShelf {
  int number = 0;
  std::string name;
};

// Creates the tables when missing.
bool CreateLibrarySchema(Database& db);

// The libraries of the GuildHouse at `page`, in number order (none: it has no library).
std::vector<LibraryShelf> LoadShelves(Database& db, const std::string& page);
// The GuildHouse's files, newest (highest number) first.
std::vector<ListedFile> LoadListing(Database& db, const std::string& page);
// The number the GuildHouse's next file gets.
std::int64_t NextFileNumber(Database& db, const std::string& page);
// Adds a file under its number; false when the database refused it.
bool StoreListedFile(Database& db, const std::string& page, const ListedFile& file,
                     std::int64_t contentId = 0);

// A file of the GuildHouse's library as a download finds it: its listing, its keywords and long
// description, and its bytes.
struct LibraryFile {
  ListedFile listed;
  std::string keywords;
  std::string longText;  // lines, each ending in "\n"
  std::string content;
};

// The file `id` names: its number, or its name without regard to case. False when none.
bool FindLibraryFile(Database& db, const std::string& page, const std::string& id,
                     LibraryFile& file);
// The keywords of every listed file of the GuildHouse that has any, by file number.
std::string LibraryFileKeywords(Database& db, const std::string& page, std::int64_t number);

}  // namespace quillon::orviad

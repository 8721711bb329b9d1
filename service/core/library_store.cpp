#include "core/library_store.h"

namespace quillon::orviad {
namespace {

constexpr const char* kLibrarySchema = R"sql(
CREATE TABLE IF NOT EXISTS libraries(
  page TEXT NOT NULL REFERENCES guildhouses(page), number INTEGER NOT NULL
  CHECK(number BETWEEN 1 AND 99), name TEXT NOT NULL, titles TEXT NOT NULL,
  uploaders TEXT NOT NULL, history INTEGER NOT NULL, PRIMARY KEY(page, number));
CREATE TABLE IF NOT EXISTS library_listing(
  page TEXT NOT NULL, number INTEGER NOT NULL CHECK(number BETWEEN 1 AND 32766),
  library INTEGER NOT NULL, name TEXT NOT NULL, type TEXT NOT NULL, uploader TEXT NOT NULL,
  uploaded TEXT NOT NULL, size INTEGER NOT NULL, downloads INTEGER NOT NULL,
  description TEXT NOT NULL, content_id INTEGER, PRIMARY KEY(page, number),
  FOREIGN KEY(page, library) REFERENCES libraries(page, number));
CREATE TABLE IF NOT EXISTS library_days(day TEXT PRIMARY KEY);
)sql";

}  // namespace

bool CreateLibrarySchema(Database& db) {
  return db.Exec(kLibrarySchema);
}

std::vector<LibraryShelf> LoadShelves(Database& db, const std::string& page) {
  std::vector<LibraryShelf> shelves;
  Statement query = db.Prepare("SELECT number, name FROM libraries WHERE page = ? ORDER BY number");
  query.Bind(1, page);
  while (query.Step()) shelves.push_back({static_cast<int>(query.Int(0)), query.Text(1)});
  return shelves;
}

std::vector<ListedFile> LoadListing(Database& db, const std::string& page) {
  std::vector<ListedFile> files;
  Statement query = db.Prepare(
      "SELECT number, library, name, type, uploader, uploaded, size, downloads, description "
      "FROM library_listing WHERE page = ? ORDER BY number DESC");
  query.Bind(1, page);
  while (query.Step()) {
    ListedFile file;
    file.number = query.Int(0);
    file.library = static_cast<int>(query.Int(1));
    file.name = query.Text(2);
    file.type = query.Text(3).empty() ? 'B' : query.Text(3)[0];
    file.uploader = query.Text(4);
    file.uploaded = query.Text(5);
    file.size = query.Int(6);
    file.downloads = query.Int(7);
    file.description = query.Text(8);
    files.push_back(std::move(file));
  }
  return files;
}

std::int64_t NextFileNumber(Database& db, const std::string& page) {
  Statement query =
      db.Prepare("SELECT COALESCE(MAX(number), 0) + 1 FROM library_listing WHERE page = ?");
  query.Bind(1, page);
  return query.Step() ? query.Int(0) : 1;
}

bool StoreListedFile(Database& db, const std::string& page, const ListedFile& file,
                     std::int64_t contentId) {
  Statement insert = db.Prepare(
      "INSERT INTO library_listing(page, number, library, name, type, uploader, uploaded, size, "
      "downloads, description, content_id) VALUES(?,?,?,?,?,?,?,?,?,?,?)");
  insert.Bind(1, page)
      .Bind(2, file.number)
      .Bind(3, std::int64_t{file.library})
      .Bind(4, file.name)
      .Bind(5, std::string(1, file.type))
      .Bind(6, file.uploader)
      .Bind(7, file.uploaded)
      .Bind(8, file.size)
      .Bind(9, file.downloads)
      .Bind(10, file.description);
  if (contentId > 0) insert.Bind(11, contentId);
  return insert.Run();
}

}  // namespace quillon::orviad

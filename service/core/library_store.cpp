/*
 * Creates the Software Library tables and reads and writes their rows. A listing row may point
 * through `content_id` to a row of `library_files`, whose content is then served. Without such a
 * row, FindLibraryFile makes up content of the listed size. Keywords come first from
 * `library_files`, then from `library_notes`. FindLibraryFile and LibraryFileKeywords use the same
 * join order, so both give a file the same keywords.
 */
#include "core/library_store.h"

#include <algorithm>

#include "core/text.h"
#include "core/world.h"

namespace quillon::orviad {
namespace {

// The CHECKs bound library numbers to 1..99 and file numbers to 1..32766 within a page. Every
// listing row must name an existing library of its page. `library_files` is joined below but is
// not created here.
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
CREATE TABLE IF NOT EXISTS library_notes(
  page TEXT NOT NULL, number INTEGER NOT NULL, keywords TEXT NOT NULL, text TEXT NOT NULL,
  PRIMARY KEY(page, number));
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
    // Only the first character of `type` is kept. An empty type reads as 'B'.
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
  // Only a positive id links the row to `library_files`. With 0, parameter 11 is left unbound.
  if (contentId > 0) insert.Bind(11, contentId);
  return insert.Run();
}

namespace {

// Text made up for a file the history generated: numbered lines of its description, as many as
// fit its size, and a last line of dots that fills it to the byte, so that a download can be
// checked against the size the listing gives.
std::string MadeUpText(const ListedFile& file) {
  // A negative listed size is treated as 0, which gives empty text.
  const auto size = static_cast<std::size_t>(std::max<std::int64_t>(file.size, 0));
  std::string text;
  for (int line = 1;; ++line) {
    std::string next = file.name + " " + std::to_string(line) + ": " + file.description + "\r\n";
    // Only whole lines that still fit are added. For name "A.TXT" and description "HI", each line
    // is "A.TXT 1: HI\r\n", 13 bytes.
    if (text.size() + next.size() > size) break;
    text += next;
  }
  std::size_t rest = size - text.size();
  // Fills the gap exactly. With size 30, two lines give 26 and rest 4, so "..\r\n" is added. With
  // size 27, rest is 1 and a "." goes in before the last CRLF. With size 10, no line fits, so
  // eight dots and a CRLF are written. With size 1 the text is a single ".".
  if (rest >= 2) {
    text += std::string(rest - 2, '.') + "\r\n";
  } else if (rest == 1 && !text.empty()) {
    text.insert(text.size() - 2, ".");
  } else {
    text += std::string(rest, '.');
  }
  return text;
}

}  // namespace

bool FindLibraryFile(Database& db, const std::string& page, const std::string& id,
                     LibraryFile& file) {
  std::string wanted = Upper(Trim(id));
  // An id that is blank after trimming finds nothing.
  if (wanted.empty()) return false;
  Statement query = db.Prepare(
      "SELECT l.number, l.library, l.name, l.type, l.uploader, l.uploaded, l.size, l.downloads, "
      "l.description, f.id IS NOT NULL, f.content, COALESCE(f.keywords, n.keywords, ''), "
      "COALESCE(n.text, '') FROM library_listing l "
      "LEFT JOIN library_files f ON f.id = l.content_id "
      "LEFT JOIN library_notes n ON n.page = l.page AND n.number = l.number "
      "WHERE l.page = ? AND (CAST(l.number AS TEXT) = ? OR UPPER(l.name) = ?) "
      "ORDER BY l.number DESC LIMIT 1");
  // A numeric id goes through `stoll`, so "007" becomes "7" and matches `CAST(number AS TEXT)`.
  // The same id is also compared with the uppercased name. When both a number and a name match,
  // `ORDER BY number DESC LIMIT 1` picks the higher-numbered file.
  query.Bind(1, page).Bind(2, IsNumber(wanted) ? std::to_string(std::stoll(wanted)) : wanted);
  query.Bind(3, wanted);
  if (!query.Step()) return false;
  ListedFile& listed = file.listed;
  listed.number = query.Int(0);
  listed.library = static_cast<int>(query.Int(1));
  listed.name = query.Text(2);
  listed.type = query.Text(3).empty() ? 'B' : query.Text(3)[0];
  listed.uploader = query.Text(4);
  listed.uploaded = query.Text(5);
  listed.size = query.Int(6);
  listed.downloads = query.Int(7);
  listed.description = query.Text(8);
  // Column 9 tells whether a `library_files` row was joined. Only then does `content` (column 10)
  // hold the file's bytes.
  bool stored = query.Int(9) != 0;
  file.keywords = query.Text(11);
  file.longText = query.Text(12);
  if (stored) {
    file.content = query.Blob(10);
  } else {
    // Text files get MadeUpText. All others get PatternBytes of the name and listed size. Either
    // way the content is as long as the listing says.
    file.content = listed.type == 'T' ? MadeUpText(listed) : PatternBytes(listed.name, listed.size);
  }
  return true;
}

std::string LibraryFileKeywords(Database& db, const std::string& page, std::int64_t number) {
  Statement query = db.Prepare(
      "SELECT COALESCE(f.keywords, n.keywords, '') FROM library_listing l "
      "LEFT JOIN library_files f ON f.id = l.content_id "
      "LEFT JOIN library_notes n ON n.page = l.page AND n.number = l.number "
      "WHERE l.page = ? AND l.number = ?");
  query.Bind(1, page).Bind(2, number);
  // No row for that page and number gives an empty string, as does a file with no keywords
  // anywhere.
  return query.Step() ? query.Text(0) : std::string();
}

}  // namespace quillon::orviad

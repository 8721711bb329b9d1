/*
 * Builds and queries the service's stored world in one database. CreateWorldSchema makes the
 * tables. LoadSeedRecords then stores every seed record in one transaction: each record goes to
 * the first module that claims its kind, the rest go to StoreRecord, and at the end the database
 * is marked seeded for WorldIsSeeded. Account ids are stored and looked up in upper case, and
 * passwords only as salt and hash.
 */
#include "core/world.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "core/password.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

// Every statement uses IF NOT EXISTS, so running the schema again changes nothing. Transfer file
// names are compared without case, and conference people are keyed by page and job, so a job
// number is unique within a page whatever the room.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS users(
  user_id TEXT PRIMARY KEY, salt BLOB NOT NULL, hash BLOB NOT NULL, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS guildhouses(
  page TEXT PRIMARY KEY, name TEXT NOT NULL, has_library INTEGER NOT NULL, welcome TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS library_files(
  id INTEGER PRIMARY KEY, page TEXT NOT NULL REFERENCES guildhouses(page), name TEXT NOT NULL,
  uploader TEXT NOT NULL, uploaded TEXT NOT NULL, is_text INTEGER NOT NULL,
  description TEXT NOT NULL, keywords TEXT NOT NULL, downloads INTEGER NOT NULL DEFAULT 0,
  content BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS conference_rooms(
  page TEXT NOT NULL REFERENCES guildhouses(page), number INTEGER NOT NULL
  CHECK(number BETWEEN 1 AND 99), title TEXT NOT NULL, PRIMARY KEY(page, number));
CREATE TABLE IF NOT EXISTS conference_people(
  page TEXT NOT NULL, room INTEGER NOT NULL, job INTEGER NOT NULL CHECK(job BETWEEN 1 AND 998),
  user_id TEXT NOT NULL,
  name TEXT NOT NULL, handle TEXT NOT NULL, private INTEGER NOT NULL, sayings TEXT NOT NULL,
  PRIMARY KEY(page, job), FOREIGN KEY(page, room) REFERENCES conference_rooms(page, number));
CREATE TABLE IF NOT EXISTS transfer_files(
  name TEXT PRIMARY KEY COLLATE NOCASE, uploader TEXT NOT NULL, uploaded TEXT NOT NULL,
  content BLOB NOT NULL);
)sql";

// Puts a CR before each LF, so "a\nb" becomes "a\r\nb".
std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Stores one record of a kind the world owns itself. It returns false when Require rejects the
// record, the kind is unknown, or the insert fails on a constraint; a failed insert leaves error
// unset.
bool StoreRecord(Database& db, const SeedRecord& r, std::string& error) {
  if (r.kind == "user") {
    if (!Require(r, {"id", "password", "name"}, error)) return false;
    PasswordHash hash = HashPassword(Field(r, "password"));
    // Ids are upper-cased here just as in CheckAccount and ChangeAccountPassword, so log-ons match
    // without regard to case.
    return db.Prepare("INSERT INTO users(user_id, salt, hash, name) VALUES(?,?,?,?)")
        .Bind(1, Upper(Field(r, "id")))
        .BindBlob(2, hash.salt)
        .BindBlob(3, hash.hash)
        .Bind(4, Field(r, "name"))
        .Run();
  }
  if (r.kind == "guildhouse") {
    if (!Require(r, {"page", "name", "library", "welcome"}, error)) return false;
    return db.Prepare("INSERT INTO guildhouses(page, name, has_library, welcome) VALUES(?,?,?,?)")
        .Bind(1, Field(r, "page"))
        .Bind(2, Field(r, "name"))
        .Bind(3, std::int64_t{YesNo(r, "library")})
        .Bind(4, Field(r, "welcome"))
        .Run();
  }
  if (r.kind == "file") {
    if (!Require(r, {"page", "name", "uploader", "date", "description", "keywords"}, error)) {
      return false;
    }
    // is_text is 1 exactly when the record has a "text" field, the same test SeedFileContent uses
    // to choose text over a byte pattern.
    return db
        .Prepare(
            "INSERT INTO library_files(page, name, uploader, uploaded, is_text, description, "
            "keywords, content) VALUES(?,?,?,?,?,?,?,?)")
        .Bind(1, Field(r, "page"))
        .Bind(2, Upper(Field(r, "name")))
        .Bind(3, Field(r, "uploader"))
        .Bind(4, Field(r, "date"))
        .Bind(5, std::int64_t{r.fields.contains("text")})
        .Bind(6, Field(r, "description"))
        .Bind(7, Field(r, "keywords"))
        .BindBlob(8, SeedFileContent(r))
        .Run();
  }
  if (r.kind == "transfer") {
    if (!Require(r, {"name", "uploader", "date"}, error)) return false;
    return db
        .Prepare("INSERT INTO transfer_files(name, uploader, uploaded, content) VALUES(?,?,?,?)")
        .Bind(1, Upper(Field(r, "name")))
        .Bind(2, Field(r, "uploader"))
        .Bind(3, Field(r, "date"))
        .BindBlob(4, SeedFileContent(r))
        .Run();
  }
  if (r.kind == "room") {
    if (!Require(r, {"page", "number", "title"}, error)) return false;
    return db.Prepare("INSERT INTO conference_rooms(page, number, title) VALUES(?,?,?)")
        .Bind(1, Field(r, "page"))
        .Bind(2, Number(r, "number"))
        .Bind(3, Field(r, "title"))
        .Run();
  }
  if (r.kind == "participant") {
    if (!Require(r, {"page", "room", "job", "id", "name", "handle", "says"}, error)) return false;
    return db
        .Prepare(
            "INSERT INTO conference_people(page, room, job, user_id, name, handle, private, "
            "sayings) VALUES(?,?,?,?,?,?,?,?)")
        .Bind(1, Field(r, "page"))
        .Bind(2, Number(r, "room"))
        .Bind(3, Number(r, "job"))
        .Bind(4, Upper(Field(r, "id")))
        .Bind(5, Field(r, "name"))
        .Bind(6, Field(r, "handle"))
        .Bind(7, std::int64_t{YesNo(r, "private")})
        .Bind(8, Field(r, "says"))
        .Run();
  }
  error = "line " + std::to_string(r.line) + ": unknown record [" + r.kind + "]";
  return false;
}

}  // namespace

bool CreateWorldSchema(Database& db) {
  return db.Exec(kSchema);
}

bool WorldIsSeeded(Database& db) {
  Statement query = db.Prepare("SELECT value FROM meta WHERE key = 'seeded'");
  // Only the presence of the 'seeded' row counts, not its value.
  return query.Step();
}

bool LoadSeedRecords(Database& db, const std::vector<SeedRecord>& records,
                     const std::vector<std::unique_ptr<Module>>& modules, std::string& error) {
  if (!db.Exec("BEGIN")) {
    error = db.Error();
    return false;
  }
  for (const SeedRecord& record : records) {
    // Clearing error for each record keeps a message left by an earlier record from being reported
    // for this one.
    error.clear();
    // The first module in order that claims the kind stores the record; kinds that no module
    // claims fall to StoreRecord.
    auto owner = std::find_if(modules.begin(), modules.end(), [&](const auto& module) {
      return module->OwnsSeedKind(record.kind);
    });
    bool stored = owner == modules.end() ? StoreRecord(db, record, error)
                                         : (*owner)->StoreSeed(db, record, error);
    if (!stored) {
      // A store that failed without a message gets a generic one that names the record's line.
      if (error.empty()) {
        error = "line " + std::to_string(record.line) + ": [" + record.kind +
                "] cannot be stored (a duplicate, a bad number or an unknown page?)";
      }
      // The rollback undoes every record stored so far, so a failed load leaves nothing behind.
      db.Exec("ROLLBACK");
      return false;
    }
  }
  // Modules finish their part only after every record is in, inside the same transaction.
  for (const auto& module : modules) {
    if (!module->FinishSeed(db, error)) {
      if (error.empty()) error = db.Error();
      db.Exec("ROLLBACK");
      return false;
    }
  }
  // The seeded mark is written inside the same transaction, so it exists only when the whole load
  // has committed.
  if (!db.Prepare("INSERT INTO meta(key, value) VALUES('seeded', '1')").Run() ||
      !db.Exec("COMMIT")) {
    error = db.Error();
    db.Exec("ROLLBACK");
    return false;
  }
  return true;
}

std::string SeedFileContent(const SeedRecord& record) {
  auto text = record.fields.find("text");
  // A text field takes precedence over "bytes" and gets a closing CR LF, so "hi\nyo" is stored as
  // "hi\r\nyo\r\n".
  if (text != record.fields.end()) return Crlf(text->second) + "\r\n";
  return PatternBytes(Field(record, "name"), Number(record, "bytes"));
}

std::string PatternBytes(const std::string& name, std::int64_t size) {
  std::string content;
  // A size of zero or less gives an empty file.
  if (size <= 0) return content;
  std::uint32_t state = 2166136261u;
  // The name's bytes are folded into a 32-bit state, so the same name always gives the same
  // content.
  for (char c : name) state = (state ^ static_cast<unsigned char>(c)) * 16777619u;
  content.reserve(static_cast<std::size_t>(size));
  for (std::int64_t i = 0; i < size; ++i) {
    // Each byte is the top 8 bits of the state after a linear congruential step; the unsigned
    // arithmetic wraps modulo 2^32.
    state = state * 1664525u + 1013904223u;
    content.push_back(static_cast<char>(state >> 24));
  }
  return content;
}

bool ChangeAccountPassword(Database& db, const std::string& userId, const std::string& password) {
  PasswordHash hash = HashPassword(password);
  return db.Prepare("UPDATE users SET salt = ?, hash = ? WHERE user_id = ?")
      .BindBlob(1, hash.salt)
      .BindBlob(2, hash.hash)
      .Bind(3, Upper(userId))
      .Run();
}

bool CheckAccount(Database& db, const std::string& userId, const std::string& password) {
  Statement query = db.Prepare("SELECT salt, hash FROM users WHERE user_id = ?");
  query.Bind(1, Upper(userId));
  if (!query.Step()) {
    // Spend the same effort for an unknown user number as for a known one.
    CheckPassword(password, PasswordHash{std::string(16, '\0'), std::string(32, '\0')});
    return false;
  }
  return CheckPassword(password, PasswordHash{query.Blob(0), query.Blob(1)});
}

}  // namespace quillon::orviad

// A thin wrapper over SQLite: one connection and prepared statements with bound parameters.
// Every value from outside is bound, never pasted into SQL text.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace quillon::orviad {

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return stmt_ != nullptr; }

  // Parameters are numbered from 1, as in SQLite. Text and blobs are copied.
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::string_view bytes);
  Statement& Bind(int index, std::int64_t value);

  // Runs the statement to its next row; false at the end or on an error.
  bool Step();
  // Runs a statement that returns no rows; true on success.
  bool Run();
  // Makes the statement ready to run again, its parameters cleared.
  void Reset();

  std::string Text(int column) const;
  std::string Blob(int column) const;
  std::int64_t Int(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool failed_ = false;
};

class Database {
 public:
  // Opens (creating when missing) the database at `path`; ":memory:" for an in-memory one.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  bool Ok() const { return db_ != nullptr; }
  const std::string& Error() const { return error_; }

  // Runs fixed SQL text of this program (schema, transactions); never outside input.
  bool Exec(const char* sql);
  Statement Prepare(std::string_view sql) { return Statement(db_, sql); }
  std::int64_t LastInsertId() const;

 private:
  sqlite3* db_ = nullptr;
  std::string error_;
};

// Groups database changes in a savepoint: all of them stay, or (when Commit is not reached)
// none. Groups may nest.
class Changes {
 public:
  explicit Changes(Database& db);
  ~Changes();
  Changes(const Changes&) = delete;
  Changes& operator=(const Changes&) = delete;
  bool Commit();

 private:
  Database& db_;
  bool open_;
};

}  // namespace quillon::orviad

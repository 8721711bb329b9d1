/*
 * Wraps one SQLite connection (Database), its prepared statements (Statement) and savepoints
 * (Changes). A Statement from a failed prepare has a null handle, and every Bind, Step and Run on
 * it does nothing. A failed bind is latched until Reset, so a statement never runs with a
 * parameter missing. Changes releases its savepoint on Commit and rolls it back otherwise.
 */
#include "core/database.h"

namespace quillon::orviad {

Statement::Statement(sqlite3* db, std::string_view sql) {
  if (db == nullptr || sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_,
                                          nullptr) != SQLITE_OK) {
    stmt_ = nullptr;
  }
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Statement& Statement::Bind(int index, std::string_view text) {
  if (stmt_ != nullptr &&
      sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK) {
    // Step and Run then refuse to run until Reset clears the latch.
    failed_ = true;
  }
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  if (stmt_ != nullptr &&
      sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK) {
    failed_ = true;
  }
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  if (stmt_ != nullptr && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) failed_ = true;
  return *this;
}

bool Statement::Step() {
  if (stmt_ == nullptr || failed_) return false;
  return sqlite3_step(stmt_) == SQLITE_ROW;
}

bool Statement::Run() {
  if (stmt_ == nullptr || failed_) return false;
  int rc = sqlite3_step(stmt_);
  // A statement that yields a row still counts as having run.
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

void Statement::Reset() {
  if (stmt_ == nullptr) return;
  sqlite3_reset(stmt_);
  // Clearing the bindings as well keeps a reused statement from running with the previous values.
  sqlite3_clear_bindings(stmt_);
  failed_ = false;
}

std::string Statement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string Statement::Blob(int column) const {
  const void* data = sqlite3_column_blob(stmt_, column);
  if (data == nullptr) return {};
  return std::string(static_cast<const char*>(data),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t Statement::Int(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

Database::Database(const std::string& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    // A failed open can still return a handle, so its message is taken before the handle is
    // closed.
    error_ = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Waits up to two seconds for another connection's lock instead of failing at once.
  sqlite3_busy_timeout(db_, 2000);
  Exec("PRAGMA foreign_keys = ON");
}

Database::~Database() {
  sqlite3_close(db_);
}

bool Database::Exec(const char* sql) {
  if (db_ == nullptr) return false;
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    error_ = message != nullptr ? message : "SQLite error";
    sqlite3_free(message);
    return false;
  }
  return true;
}

std::int64_t Database::LastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}

Changes::Changes(Database& db) : db_(db), open_(db.Exec("SAVEPOINT changes")) {}

Changes::~Changes() {
  // Without Commit, everything since the savepoint is undone and the savepoint is removed;
  // ROLLBACK TO alone would leave it open.
  if (open_) db_.Exec("ROLLBACK TO changes; RELEASE changes");
}

bool Changes::Commit() {
  if (!open_) return false;
  // Cleared first, so the destructor never rolls back a second time.
  open_ = false;
  if (db_.Exec("RELEASE changes")) return true;
  db_.Exec("ROLLBACK TO changes; RELEASE changes");
  return false;
}

}  // namespace quillon::orviad

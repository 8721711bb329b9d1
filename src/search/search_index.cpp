/*
 * Keeps an SQLite index of the messages in every configured source, with one FTS5 words table per
 * source and shared sources and messages tables, and answers queries from it. Update and
 * UpdateSource open the file through OpenFile. They rebuild it with MakeAfresh when the version
 * differs or an error code marks damage, drop sources no longer configured, and reread through
 * IndexSource each source whose stored entry, archive flag, size or modification time differs.
 * Find turns a SearchQuery into one SELECT per source and skips message ids already seen; Search
 * chains Update and Find with one rebuild and retry. Every failure passes through Failed, which
 * sets problem_ for the user and damaged_, which callers read to decide whether rebuilding is
 * worth trying.
 */
#include "search/search_index.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <set>

#include "platform/dos_files.h"
#include "platform/host_files.h"
#include "search/message_identity.h"

namespace quillon::search {
namespace {

namespace dos = platform::dos;

constexpr int kIndexVersion = 1;

// A sources row records how its file looked when last read completely. Each messages row's id is
// also its rowid in the source's words table, which is what Find joins on.
constexpr const char* kSchema = R"sql(
CREATE TABLE sources(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, entry INTEGER NOT NULL,
  archive INTEGER NOT NULL, size INTEGER NOT NULL, modified INTEGER NOT NULL);
CREATE TABLE messages(
  id INTEGER PRIMARY KEY, source INTEGER NOT NULL, number INTEGER NOT NULL,
  line INTEGER NOT NULL, offset INTEGER NOT NULL, length INTEGER NOT NULL,
  subject TEXT NOT NULL, author TEXT NOT NULL, date TEXT NOT NULL, day INTEGER NOT NULL,
  msgid TEXT NOT NULL);
CREATE INDEX messages_source ON messages(source);
)sql";

// A prepared statement, finalised when it goes.
class Statement {
 public:
  // A prepare failure is kept in code_ rather than thrown, so callers check Code() before
  // stepping; statement_ then stays null, and sqlite3_finalize accepts null.
  Statement(sqlite3* db, const std::string& sql) {
    code_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr);
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int Code() const { return code_; }
  sqlite3_stmt* operator*() const { return statement_; }
  void Bind(int i, int64_t value) { sqlite3_bind_int64(statement_, i, value); }
  void Bind(int i, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so temporaries such as facts.Address + " "
    // + facts.Name can be bound safely.
    sqlite3_bind_text(statement_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return code_ = sqlite3_step(statement_); }
  // Resetting and clearing the bindings lets IndexSource reuse one prepared insert for every
  // message of a file.
  void Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  int64_t Integer(int column) const { return sqlite3_column_int64(statement_, column); }
  // A NULL column gives an empty string; the byte count is taken so that embedded zero bytes are
  // kept.
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
  int code_ = SQLITE_OK;
};

// The FTS5 table of one source's words; its name is made from the source's number only.
std::string WordsTable(int64_t sourceId) {
  // The name depends only on the numeric id, never on the file name, so it is always a valid
  // identifier for SQL text; id 7 gives words_7.
  return "words_" + std::to_string(sourceId);
}

std::string IndexHostPath() {
  int error = dos::kOk;
  return dos::HostPath(kIndexFile, error);
}

// When the name has no host path, the stamp is returned as constructed, without looking at any
// host file.
platform::host::FileStamp StampOfSource(const Source& source) {
  int error = dos::kOk;
  std::string path = dos::HostPath(source.Name, error);
  platform::host::FileStamp stamp;
  if (error == dos::kOk) platform::host::StampOf(path, stamp);
  return stamp;
}

// Extended codes keep the primary code in the low byte, so the mask lets SQLITE_CORRUPT_VTAB count
// as SQLITE_CORRUPT. Only these four codes lead to a rebuild; others, such as SQLITE_BUSY, are
// reported as they are.
bool IsDamage(int code) {
  code &= 0xFF;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT ||
         code == SQLITE_SCHEMA;
}

// Names differing only in letter case count as the same source.
bool SameName(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

SearchIndex::~SearchIndex() {
  Close();
}

void SearchIndex::Close() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Both the given code and the connection's extended code are tested, since a step result alone may
// carry only the primary code. It always returns false, so callers can write return Failed(...) or
// ok = ... || Failed(...). Without a connection, the text comes from the code itself.
bool SearchIndex::Failed(int code, const char* what) {
  damaged_ = IsDamage(code) || IsDamage(db_ ? sqlite3_extended_errcode(db_) : code);
  problem_ = std::string("The search index ") + kIndexFile + " could not be " + what + ": " +
             (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)) + ".";
  return false;
}

// An open connection is reused as it is. A new, empty file reads user_version 0, which differs
// from kIndexVersion, so it returns false with damaged_ set, and callers build it through
// MakeAfresh just as they would a damaged file.
bool SearchIndex::OpenFile() {
  if (db_ != nullptr) return true;
  damaged_ = false;
  const std::string path = IndexHostPath();
  if (path.empty()) {
    problem_ = std::string("The search index ") + kIndexFile + " has no place.";
    return false;
  }
  int code =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) return Failed(code, "opened");
  // The connection waits up to 5 seconds for another's lock. synchronous=OFF gives up crash
  // durability for speed, since the index can always be rebuilt from the files, and a negative
  // cache_size is in KiB, here 64 MiB.
  sqlite3_busy_timeout(db_, 5000);
  sqlite3_exec(db_, "PRAGMA synchronous=OFF; PRAGMA cache_size=-65536;", nullptr, nullptr, nullptr);
  Statement version(db_, "PRAGMA user_version");
  if (version.Code() != SQLITE_OK) return Failed(version.Code(), "read");
  if (int step = version.Step(); step != SQLITE_ROW) return Failed(step, "read");
  if (version.Integer(0) == kIndexVersion) return true;
  // A new file, or one of another version: made afresh.
  damaged_ = true;
  return false;
}

// The file and its rollback journal are deleted before reopening, so an old journal cannot be
// replayed into the new file. Schema and version are written in one transaction, so a file showing
// kIndexVersion always has its tables.
bool SearchIndex::MakeAfresh() {
  Close();
  const std::string path = IndexHostPath();
  platform::host::DeleteFile(path);
  platform::host::DeleteFile(path + "-journal");
  int code =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) return Failed(code, "made");
  sqlite3_busy_timeout(db_, 5000);
  std::string schema = std::string("PRAGMA synchronous=OFF; PRAGMA cache_size=-65536; BEGIN;") +
                       kSchema + "PRAGMA user_version=" + std::to_string(kIndexVersion) +
                       "; COMMIT;";
  code = sqlite3_exec(db_, schema.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return Failed(code, "made");
  damaged_ = false;
  return true;
}

bool SearchIndex::Update(const std::vector<Source>& sources, const IndexProgress& progress) {
  // Two passes at most: after a pass fails with damage, the file is rebuilt and the whole pass
  // runs once more. A failure that is not damage returns at once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // When OpenFile fails without damage (no path, or the open failed), ok stays false and the
    // loop returns false below.
    bool ok = OpenFile() || (damaged_ && MakeAfresh());
    if (ok) {
      // Files no longer among the sources of the GuildHouse table are forgotten.
      const std::vector<Source> configured = AllSources();
      std::vector<std::pair<int64_t, std::string>> known;
      {
        Statement list(db_, "SELECT id, name FROM sources");
        while (list.Step() == SQLITE_ROW) known.emplace_back(list.Integer(0), list.Text(1));
        // ok holds only when the listing ended with SQLITE_DONE.
        ok = list.Code() == SQLITE_DONE || Failed(list.Code(), "read");
      }
      for (size_t i = 0; ok && i < known.size(); ++i) {
        bool wanted = std::any_of(configured.begin(), configured.end(), [&](const Source& source) {
          return SameName(source.Name, known[i].second);
        });
        if (wanted) continue;
        std::string id = std::to_string(known[i].first);
        // The words table, the messages and the sources row go in one transaction, so the three
        // stay in step, and a failure rolls back any partial delete.
        std::string sql = "BEGIN; DROP TABLE IF EXISTS " + WordsTable(known[i].first) +
                          "; DELETE FROM messages WHERE source=" + id +
                          "; DELETE FROM sources WHERE id=" + id + "; COMMIT;";
        int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
          sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
          ok = Failed(code, "written");
        }
      }
      // Each source commits in its own transaction, so sources finished before a failure stay
      // indexed.
      for (size_t i = 0; ok && i < sources.size(); ++i) ok = IndexSource(sources[i], progress);
      if (ok) return true;
    }
    if (!damaged_) return false;
    // A damaged index is made afresh from the files, once.
    if (!MakeAfresh()) return false;
  }
  return false;
}

// It opens or rebuilds the file as Update does, then retries once after a rebuild when indexing
// failed with damage. After such a rebuild only this source is indexed; the others are read at the
// next Update.
bool SearchIndex::UpdateSource(const Source& source) {
  if (!OpenFile() && !(damaged_ && MakeAfresh())) return false;
  if (IndexSource(source, {})) return true;
  return damaged_ && MakeAfresh() && IndexSource(source, {});
}

bool SearchIndex::IndexSource(const Source& source, const IndexProgress& progress) {
  // The source is skipped when its stored entry, archive flag, size and modification time all
  // match. Otherwise its messages are deleted, its words table is made again and every message
  // read is inserted, all in one transaction.
  const platform::host::FileStamp stamp = StampOfSource(source);
  int64_t id = 0;
  {
    Statement find(db_, "SELECT id, entry, archive, size, modified FROM sources WHERE name=?1");
    find.Bind(1, source.Name);
    int step = find.Step();
    if (step == SQLITE_ROW) {
      id = find.Integer(0);
      if (find.Integer(1) == source.Entry && (find.Integer(2) != 0) == source.Archive &&
          find.Integer(3) == stamp.Size && find.Integer(4) == stamp.Modified)
        return true;  // as it was read
    } else if (step != SQLITE_DONE) {
      return Failed(step, "read");
    }
  }
  // When there is no row and the size is negative, there is nothing to index and nothing to
  // forget.
  if (stamp.Size < 0 && id == 0) return true;  // no such file, and none was read

  if (int code = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr); code != SQLITE_OK)
    return Failed(code, "written");
  // The failure is recorded before the ROLLBACK, so Problem() and damaged_ describe the failing
  // statement, not the rollback.
  auto fail = [this](int code) {
    bool result = Failed(code, "written");
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
  };
  if (id == 0) {
    // The new row holds placeholder values until the UPDATE at the end records the real stamp,
    // inside the same transaction.
    Statement add(db_,
                  "INSERT INTO sources(name, entry, archive, size, modified) "
                  "VALUES(?1, 0, 0, -1, 0)");
    add.Bind(1, source.Name);
    if (int step = add.Step(); step != SQLITE_DONE) return fail(step);
    id = sqlite3_last_insert_rowid(db_);
  }
  const std::string table = WordsTable(id);
  // content='' keeps only the word index, not the text, and columnsize=0 drops per-row sizes, so
  // the text shown is always reread from the source file. Rows of a contentless table cannot be
  // removed with a plain DELETE, so the whole table is dropped and made again.
  std::string renew = "DELETE FROM messages WHERE source=" + std::to_string(id) +
                      "; DROP TABLE IF EXISTS " + table + "; CREATE VIRTUAL TABLE " + table +
                      " USING fts5(text, content='', columnsize=0)";
  if (int code = sqlite3_exec(db_, renew.c_str(), nullptr, nullptr, nullptr); code != SQLITE_OK)
    return fail(code);

  Statement message(db_,
                    "INSERT INTO messages(source, number, line, offset, length, subject, author, "
                    "date, day, msgid) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  Statement words(db_, "INSERT INTO " + table + "(rowid, text) VALUES(?1, ?2)");
  if (message.Code() != SQLITE_OK) return fail(message.Code());
  if (words.Code() != SQLITE_OK) return fail(words.Code());
  int failure = SQLITE_OK;
  std::string text;
  // The reading callback cannot stop ReadSource, so the first failure is kept and every later
  // message is skipped.
  const int error = ReadSource(source, [&](const FoundMessage& found) {
    if (failure != SQLITE_OK) return;
    const MessageFacts facts = ReadFacts(source.Kind(), found.Lines);
    message.Reset();
    message.Bind(1, id);
    message.Bind(2, found.Number);
    message.Bind(3, found.FirstLine);
    message.Bind(4, found.Offset);
    message.Bind(5, found.Length);
    message.Bind(6, facts.Subject);
    // The author is stored as the address, a blank, then the name; Find searches this text in
    // lower case.
    message.Bind(7, facts.Address + " " + facts.Name);
    message.Bind(8, facts.Date);
    message.Bind(9, facts.Day);
    message.Bind(10, MessageId(source, facts, found.Lines));
    if (int step = message.Step(); step != SQLITE_DONE) {
      failure = step;
      return;
    }
    text.clear();
    for (const std::string& line : found.Lines) {
      text += ToUtf8(line);
      text += '\n';
    }
    words.Reset();
    // Read right after the messages insert, this rowid ties each words row to its message, for the
    // join m.id = w.rowid in Find.
    words.Bind(1, sqlite3_last_insert_rowid(db_));
    words.Bind(2, text);
    if (int step = words.Step(); step != SQLITE_DONE) failure = step;
    // Progress is the end of this message against the file size; a message ending at byte 50000 of
    // a 200000-byte file reports 25%.
    if (progress) progress(source.Name, found.Offset + found.Length, stamp.Size);
  });
  if (failure != SQLITE_OK) return fail(failure);
  // A DOS read error does not pass through Failed, so damaged_ is not set and it never causes a
  // rebuild.
  if (error != dos::kOk) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    problem_ = source.Name + " could not be read (DOS error " + std::to_string(error) + ").";
    return false;
  }
  // The stamp is recorded only after every message is in; it is what the next IndexSource compares
  // to skip the file.
  Statement done(db_, "UPDATE sources SET entry=?2, archive=?3, size=?4, modified=?5 WHERE id=?1");
  done.Bind(1, id);
  done.Bind(2, source.Entry);
  done.Bind(3, source.Archive ? 1 : 0);
  done.Bind(4, stamp.Size);
  done.Bind(5, stamp.Modified);
  if (int step = done.Step(); step != SQLITE_DONE) return fail(step);
  if (int code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); code != SQLITE_OK)
    return fail(code);
  return true;
}

// Only opens the file, without updating it. Sources absent from the sources table are skipped, and
// rows found come in the order of the sources given, then in insertion order.
bool SearchIndex::Find(const SearchQuery& query, const std::vector<Source>& sources,
                       std::vector<Hit>& hits, size_t limit) {
  hits.clear();
  if (!OpenFile()) return false;
  std::set<std::string> seen;
  std::string author;
  // Only ASCII letters are folded, matching SQLite's built-in lower(); "Smith" becomes "smith".
  for (char c : query.Author) author += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  for (const Source& source : sources) {
    int64_t id = 0;
    {
      Statement find(db_, "SELECT id FROM sources WHERE name=?1");
      find.Bind(1, source.Name);
      int step = find.Step();
      if (step == SQLITE_DONE) continue;
      if (step != SQLITE_ROW) return Failed(step, "read");
      id = find.Integer(0);
    }
    const std::string columns =
        "SELECT m.number, m.line, m.offset, m.length, m.subject, m.author, m.date, m.msgid ";
    const std::string filters =
        " m.day BETWEEN ?2 AND ?3 AND instr(lower(m.author), ?4) > 0 ORDER BY m.id";
    // The words table's name is written into the SQL text because a table name cannot be bound.
    Statement select(db_, query.Match.empty()
                              ? columns + "FROM messages m WHERE m.source = ?1 AND" + filters
                              : columns + "FROM " + WordsTable(id) + " w JOIN messages m ON " +
                                    "m.id = w.rowid WHERE " + WordsTable(id) + " MATCH ?1 AND" +
                                    filters);
    if (select.Code() != SQLITE_OK) return Failed(select.Code(), "read");
    if (query.Match.empty()) {
      select.Bind(1, id);
    } else {
      select.Bind(1, query.Match);
    }
    select.Bind(2, query.FirstDay);
    select.Bind(3, query.LastDay);
    select.Bind(4, author);
    while (select.Step() == SQLITE_ROW) {
      Hit hit;
      hit.Place = source;
      hit.Number = static_cast<int32_t>(select.Integer(0));
      hit.FirstLine = static_cast<int32_t>(select.Integer(1));
      hit.Offset = select.Integer(2);
      hit.Length = select.Integer(3);
      hit.Subject = select.Text(4);
      hit.Author = select.Text(5);
      hit.Date = select.Text(6);
      hit.MessageId = select.Text(7);
      // A message id already found, for example in an earlier source, is skipped and does not
      // count toward the limit.
      if (!seen.insert(hit.MessageId).second) continue;
      hits.push_back(std::move(hit));
      // Returns as soon as the limit is reached, so later sources are not queried.
      if (hits.size() >= limit) return true;
    }
    // The loop stops at the first step that is not a row; only SQLITE_DONE means every row was
    // read.
    if (select.Code() != SQLITE_DONE) return Failed(select.Code(), "read");
  }
  return true;
}

// When Find fails after a good Update, it retries only for damage: rebuild, reindex everything and
// query again.
bool SearchIndex::Search(const SearchQuery& query, const std::vector<Source>& sources,
                         std::vector<Hit>& hits, size_t limit, const IndexProgress& progress) {
  if (!Update(sources, progress)) return false;
  if (Find(query, sources, hits, limit)) return true;
  if (!damaged_ || !MakeAfresh()) return false;
  return Update(sources, progress) && Find(query, sources, hits, limit);
}

// 0 also when the index cannot be opened or the count fails.
int64_t SearchIndex::MessageCount() {
  if (!OpenFile()) return 0;
  Statement count(db_, "SELECT count(*) FROM messages");
  return count.Step() == SQLITE_ROW ? count.Integer(0) : 0;
}

// Reads the hit's Length bytes from its Offset, held between 0 and 1 << 24 (16 MiB), and returns
// empty on any open, seek or read error. Lines are tested in UTF-8 but returned as read, in code
// page 437.
std::string MatchingLine(const Hit& hit, const std::vector<Term>& terms) {
  dos::DosFile file;
  std::string bytes(static_cast<size_t>(std::clamp<int64_t>(hit.Length, 0, 1 << 24)), '\0');
  size_t got = 0;
  if (file.Open(hit.Place.Name, dos::DosFile::Access::Read) != dos::kOk ||
      file.Seek(hit.Offset) != dos::kOk || file.Read(bytes.data(), bytes.size(), got) != dos::kOk)
    return {};
  bytes.resize(got);
  std::vector<std::string> lines = SplitLines(bytes);
  for (const std::string& line : lines) {
    if (LineHoldsTerm(ToUtf8(line), terms)) return line;
  }
  return lines.empty() ? std::string() : lines.front();
}

}  // namespace quillon::search

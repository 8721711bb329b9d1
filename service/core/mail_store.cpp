#include "core/mail_store.h"

#include <algorithm>
#include <cstdio>

#include "core/board_dates.h"
#include "core/text.h"
#include "core/transfer_pages.h"

namespace quillon::orviad {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS mailboxes(
  address TEXT PRIMARY KEY, user_id TEXT UNIQUE, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS mail_letters(
  item INTEGER PRIMARY KEY CHECK(item BETWEEN 1 AND 9999999),
  sender TEXT NOT NULL REFERENCES mailboxes(address), subject TEXT NOT NULL, sent TEXT NOT NULL,
  time TEXT NOT NULL, body TEXT NOT NULL, file_name TEXT NOT NULL, file BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS mail_copies(
  item INTEGER NOT NULL REFERENCES mail_letters(item),
  address TEXT NOT NULL REFERENCES mailboxes(address), is_cc INTEGER NOT NULL,
  is_read INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(item, address));
CREATE TABLE IF NOT EXISTS mail_queue(
  entry INTEGER PRIMARY KEY, address TEXT NOT NULL REFERENCES mailboxes(address),
  item INTEGER NOT NULL REFERENCES mail_letters(item));
CREATE TABLE IF NOT EXISTS mail_circulars(
  id INTEGER PRIMARY KEY, sender TEXT NOT NULL REFERENCES mailboxes(address),
  recipients TEXT NOT NULL, subject TEXT NOT NULL, every INTEGER NOT NULL CHECK(every >= 1),
  body TEXT NOT NULL, last_day INTEGER NOT NULL DEFAULT -1);
)sql";

std::vector<std::string> Addressees(Database& db, std::int64_t item, bool cc) {
  Statement query =
      db.Prepare("SELECT address FROM mail_copies WHERE item = ? AND is_cc = ? ORDER BY rowid");
  query.Bind(1, item).Bind(2, std::int64_t{cc});
  std::vector<std::string> addresses;
  while (query.Step()) addresses.push_back(query.Text(0));
  return addresses;
}

constexpr const char* kLetterColumns =
    "l.item, l.sender, COALESCE(b.name, ''), l.subject, l.sent, l.time, l.body, l.file_name, "
    "length(l.file)";

Letter ReadLetter(Database& db, Statement& row) {
  Letter letter;
  letter.item = row.Int(0);
  letter.sender = row.Text(1);
  letter.senderName = row.Text(2);
  letter.subject = row.Text(3);
  letter.sent = row.Text(4);
  letter.time = row.Text(5);
  letter.body = row.Text(6);
  letter.fileName = row.Text(7);
  letter.fileSize = static_cast<std::size_t>(row.Int(8));
  letter.to = Addressees(db, letter.item, false);
  letter.cc = Addressees(db, letter.item, true);
  return letter;
}

bool AddCopy(Database& db, std::int64_t item, const std::string& address, bool cc, bool withFile) {
  Statement exists = db.Prepare("SELECT 1 FROM mail_copies WHERE item = ? AND address = ?");
  exists.Bind(1, item).Bind(2, address);
  if (exists.Step()) return true;
  if (!db.Prepare("INSERT INTO mail_copies(item, address, is_cc) VALUES(?,?,?)")
           .Bind(1, item)
           .Bind(2, address)
           .Bind(3, std::int64_t{cc})
           .Run()) {
    return false;
  }
  return !withFile || db.Prepare("INSERT INTO mail_queue(address, item) VALUES(?,?)")
                          .Bind(1, address)
                          .Bind(2, item)
                          .Run();
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

}  // namespace

bool CreateMailSchema(Database& db) {
  return db.Exec(kSchema) && OpenMissingMailboxes(db);
}

bool OpenMissingMailboxes(Database& db) {
  return db.Exec(
      "INSERT INTO mailboxes(address, user_id, name) SELECT u.user_id, u.user_id, u.name "
      "FROM users u WHERE NOT EXISTS (SELECT 1 FROM mailboxes m WHERE m.user_id = u.user_id) "
      "AND NOT EXISTS (SELECT 1 FROM mailboxes m WHERE m.address = u.user_id)");
}

std::string MailAddressText(const std::string& text) {
  // An address follows the rule of the service's file names.
  return ServiceFileName(text);
}

std::optional<Mailbox> FindMailbox(Database& db, const std::string& text) {
  std::string address = MailAddressText(text);
  if (address.empty()) return std::nullopt;
  Statement query = db.Prepare(
      "SELECT address, name FROM mailboxes WHERE address = ?1 OR user_id = ?1 "
      "ORDER BY address = ?1 DESC LIMIT 1");
  query.Bind(1, address);
  if (!query.Step()) return std::nullopt;
  return Mailbox{query.Text(0), query.Text(1)};
}

std::string AddressOf(Database& db, const std::string& userId) {
  Statement query = db.Prepare("SELECT address FROM mailboxes WHERE user_id = ?");
  query.Bind(1, Upper(userId));
  return query.Step() ? query.Text(0) : std::string();
}

bool AddMailbox(Database& db, const std::string& address, const std::string& userId,
                const std::string& name) {
  std::string stored = MailAddressText(address);
  if (stored.empty()) return false;
  Statement insert = db.Prepare("INSERT INTO mailboxes(address, user_id, name) VALUES(?,?,?)");
  insert.Bind(1, stored).Bind(3, name);
  if (!userId.empty()) insert.Bind(2, Upper(userId));
  return insert.Run();
}

std::int64_t StoreLetter(Database& db, const LetterDraft& draft) {
  Changes changes(db);
  if (!db.Prepare("INSERT INTO mail_letters(sender, subject, sent, time, body, file_name, file) "
                  "VALUES(?,?,?,?,?,?,?)")
           .Bind(1, draft.sender)
           .Bind(2, draft.subject.substr(0, kMaxLetterSubject))
           .Bind(3, draft.sent)
           .Bind(4, draft.time)
           .Bind(5, draft.body)
           .Bind(6, draft.fileName)
           .BindBlob(7, draft.file)
           .Run()) {
    return 0;
  }
  std::int64_t item = db.LastInsertId();
  bool withFile = !draft.fileName.empty();
  for (const std::string& address : draft.to) {
    if (!AddCopy(db, item, address, false, withFile)) return 0;
  }
  for (const std::string& address : draft.cc) {
    if (!AddCopy(db, item, address, true, withFile)) return 0;
  }
  return changes.Commit() ? item : 0;
}

bool MarkLetterRead(Database& db, std::int64_t item) {
  return db.Prepare("UPDATE mail_copies SET is_read = 1 WHERE item = ?").Bind(1, item).Run();
}

std::optional<Letter> LetterFor(Database& db, const std::string& address, std::int64_t item) {
  Statement query = db.Prepare(
      std::string("SELECT ") + kLetterColumns +
      " FROM mail_copies c JOIN mail_letters l ON l.item = c.item"
      " LEFT JOIN mailboxes b ON b.address = l.sender WHERE c.address = ? AND c.item = ?");
  query.Bind(1, address).Bind(2, item);
  if (!query.Step()) return std::nullopt;
  return ReadLetter(db, query);
}

std::string LetterFile(Database& db, std::int64_t item) {
  Statement query = db.Prepare("SELECT file FROM mail_letters WHERE item = ?");
  query.Bind(1, item);
  return query.Step() ? query.Blob(0) : std::string();
}

std::vector<Letter> UnreadLetters(Database& db, const std::string& address, std::size_t maxBytes,
                                  std::size_t& more) {
  Statement query = db.Prepare(std::string("SELECT ") + kLetterColumns +
                               " FROM mail_copies c JOIN mail_letters l ON l.item = c.item"
                               " LEFT JOIN mailboxes b ON b.address = l.sender"
                               " WHERE c.address = ? AND c.is_read = 0 ORDER BY l.item");
  query.Bind(1, address);
  std::vector<Letter> letters;
  std::size_t bytes = 0;
  more = 0;
  while (query.Step()) {
    if (more > 0) {
      ++more;
      continue;
    }
    std::size_t size = query.Text(6).size();
    if (!letters.empty() && bytes + size > maxBytes) {
      more = 1;
      continue;
    }
    bytes += size;
    letters.push_back(ReadLetter(db, query));
  }
  return letters;
}

std::int64_t CountUnread(Database& db, const std::string& address) {
  Statement query =
      db.Prepare("SELECT COUNT(*) FROM mail_copies WHERE address = ? AND is_read = 0");
  query.Bind(1, address);
  return query.Step() ? query.Int(0) : 0;
}

bool MarkRead(Database& db, const std::string& address, const std::vector<std::int64_t>& items) {
  Changes changes(db);
  for (std::int64_t item : items) {
    if (!db.Prepare("UPDATE mail_copies SET is_read = 1 WHERE item = ? AND address = ?")
             .Bind(1, item)
             .Bind(2, address)
             .Run()) {
      return false;
    }
  }
  return changes.Commit();
}

std::vector<QueuedFile> FileQueue(Database& db, const std::string& address, std::size_t limit) {
  Statement query = db.Prepare(
      "SELECT q.entry, l.item, l.sender, l.sent, l.subject, l.file_name, length(l.file) "
      "FROM mail_queue q JOIN mail_letters l ON l.item = q.item "
      "WHERE q.address = ? ORDER BY q.entry LIMIT ?");
  query.Bind(1, address).Bind(2, static_cast<std::int64_t>(limit));
  std::vector<QueuedFile> files;
  while (query.Step()) {
    files.push_back(QueuedFile{query.Int(0), query.Int(1), query.Text(2), query.Text(3),
                               query.Text(4), query.Text(5),
                               static_cast<std::size_t>(query.Int(6))});
  }
  return files;
}

std::int64_t CountQueued(Database& db, const std::string& address) {
  Statement query = db.Prepare("SELECT COUNT(*) FROM mail_queue WHERE address = ?");
  query.Bind(1, address);
  return query.Step() ? query.Int(0) : 0;
}

std::optional<std::string> QueuedContent(Database& db, const std::string& address,
                                         std::int64_t entry) {
  Statement query = db.Prepare(
      "SELECT l.file FROM mail_queue q JOIN mail_letters l ON l.item = q.item "
      "WHERE q.entry = ? AND q.address = ?");
  query.Bind(1, entry).Bind(2, address);
  if (!query.Step()) return std::nullopt;
  return query.Blob(0);
}

bool RemoveFromQueue(Database& db, const std::string& address, std::int64_t entry) {
  return db.Prepare("DELETE FROM mail_queue WHERE entry = ? AND address = ?")
      .Bind(1, entry)
      .Bind(2, address)
      .Run();
}

bool AddCircular(Database& db, const Circular& circular) {
  std::string recipients;
  for (const std::string& address : circular.to) {
    recipients += (recipients.empty() ? "" : " ") + address;
  }
  return db
      .Prepare(
          "INSERT INTO mail_circulars(sender, recipients, subject, every, body) "
          "VALUES(?,?,?,?,?)")
      .Bind(1, circular.sender)
      .Bind(2, recipients)
      .Bind(3, circular.subject)
      .Bind(4, std::int64_t{circular.every})
      .Bind(5, circular.body)
      .Run();
}

void SendDueCirculars(Database& db, const std::string& today, const std::string& time) {
  long day = DayNumber(today);
  if (day < 0) return;
  Statement due = db.Prepare(
      "SELECT id, sender, recipients, subject, body FROM mail_circulars "
      "WHERE ?1 % every = 0 AND last_day <> ?1 ORDER BY id");
  due.Bind(1, std::int64_t{day});
  struct Due {
    std::int64_t id;
    LetterDraft draft;
  };
  std::vector<Due> letters;
  while (due.Step()) {
    LetterDraft draft;
    draft.sender = due.Text(1);
    draft.to = SplitOn(due.Text(2), ' ', kMaxAddressees);
    draft.subject = Replace(due.Text(3), "{date}", today);
    draft.body = Replace(due.Text(4), "{date}", today);
    draft.sent = today;
    draft.time = time;
    letters.push_back(Due{due.Int(0), std::move(draft)});
  }
  for (const Due& letter : letters) {
    Changes changes(db);
    if (StoreLetter(db, letter.draft) != 0 &&
        db.Prepare("UPDATE mail_circulars SET last_day = ? WHERE id = ?")
            .Bind(1, std::int64_t{day})
            .Bind(2, letter.id)
            .Run()) {
      changes.Commit();
    }
  }
}

std::int64_t LettersWaitingAtLogOn(Database& db, const std::string& userId,
                                   const std::string& today, const std::string& time) {
  SendDueCirculars(db, today, time);
  return CountUnread(db, AddressOf(db, userId));
}

std::string ItemText(std::int64_t item) {
  char text[16];
  std::snprintf(text, sizeof text, "%07lld", static_cast<long long>(item));
  return text;
}

std::optional<std::int64_t> ParseItem(const std::string& text) {
  if (text.empty() || text.size() > 7 || !IsNumber(text)) return std::nullopt;
  std::int64_t item = std::stoll(text);
  if (item < 1) return std::nullopt;
  return item;
}

}  // namespace quillon::orviad

/*
 * Keeps the bulletin boards in SQL tables: kSchema creates them, and each Board method runs one or
 * a few prepared statements limited to its page and, for read state, its member. A message counts
 * as seen when the member wrote it or board_reads lists it, and board_ignored keeps a topic out of
 * TopicsWithNews. Topic and message numbers are derived as the current maximum plus one. MarkRead,
 * Ignore and StartTopic group their writes in a BoardChanges and end with its Commit.
 */
#include "core/board_store.h"

namespace quillon::orviad {
namespace {

// IF NOT EXISTS lets the script run again on a database that already has the tables. The ranges
// for categories (1-30) and topics (1-65535) are enforced by CHECK clauses, so inserts out of
// range fail. board_reads refers to messages by their global id, not by page and number.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS board_houses(
  page TEXT PRIMARY KEY, members_only INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS board_members(
  page TEXT NOT NULL, user_id TEXT NOT NULL, PRIMARY KEY(page, user_id)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS board_posters(
  page TEXT NOT NULL, user_id TEXT NOT NULL, name TEXT NOT NULL, PRIMARY KEY(page, user_id));
CREATE TABLE IF NOT EXISTS board_chatter(
  id INTEGER PRIMARY KEY, page TEXT NOT NULL, text TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS board_categories(
  page TEXT NOT NULL, number INTEGER NOT NULL CHECK(number BETWEEN 1 AND 30),
  name TEXT NOT NULL, restricted INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(page, number));
CREATE TABLE IF NOT EXISTS board_access(
  page TEXT NOT NULL, category INTEGER NOT NULL, user_id TEXT NOT NULL,
  PRIMARY KEY(page, category, user_id),
  FOREIGN KEY(page, category) REFERENCES board_categories(page, number)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS board_topics(
  page TEXT NOT NULL, category INTEGER NOT NULL,
  number INTEGER NOT NULL CHECK(number BETWEEN 1 AND 65535), title TEXT NOT NULL,
  closed INTEGER NOT NULL DEFAULT 0, header TEXT NOT NULL DEFAULT '',
  PRIMARY KEY(page, category, number),
  FOREIGN KEY(page, category) REFERENCES board_categories(page, number));
CREATE TABLE IF NOT EXISTS board_messages(
  id INTEGER PRIMARY KEY, page TEXT NOT NULL, category INTEGER NOT NULL,
  topic INTEGER NOT NULL, number INTEGER NOT NULL, author_id TEXT NOT NULL,
  author_name TEXT NOT NULL, posted_date TEXT NOT NULL, posted_time TEXT NOT NULL,
  body TEXT NOT NULL, UNIQUE(page, category, topic, number),
  FOREIGN KEY(page, category, topic) REFERENCES board_topics(page, category, number));
CREATE TABLE IF NOT EXISTS board_reads(
  user_id TEXT NOT NULL, message_id INTEGER NOT NULL, PRIMARY KEY(user_id, message_id))
  WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS board_ignored(
  user_id TEXT NOT NULL, page TEXT NOT NULL, category INTEGER NOT NULL, topic INTEGER NOT NULL,
  PRIMARY KEY(user_id, page, category, topic)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS board_profiles(
  user_id TEXT NOT NULL, page TEXT NOT NULL, mode TEXT NOT NULL, PRIMARY KEY(user_id, page));
CREATE TABLE IF NOT EXISTS board_days(day TEXT PRIMARY KEY);
)sql";

// A topic's columns, its message count last; the query goes on with its conditions.
constexpr const char* kTopicColumns =
    "SELECT t.number, t.title, t.closed, t.header,"
    " (SELECT COUNT(*) FROM board_messages m"
    "   WHERE m.page = t.page AND m.category = t.category AND m.topic = t.number)"
    " FROM board_topics t";

// The topics of a query of kTopicColumns' columns.
std::vector<BoardTopic> TopicRows(Statement& query, int category) {
  // The columns must come in the order number, title, closed, header, count, as in kTopicColumns
  // and in TopicsWithNews. The category isn't selected, so it is taken from the caller.
  std::vector<BoardTopic> topics;
  while (query.Step()) {
    topics.push_back(BoardTopic{category, static_cast<int>(query.Int(0)), query.Text(1),
                                query.Int(2) != 0, query.Text(3), static_cast<int>(query.Int(4))});
  }
  return topics;
}

// These names are what board_profiles stores. Mode maps them back by calling this same function,
// so the two sides can't drift apart. kNone is stored as "none", which Mode reads back as kNone
// through its fallback.
const char* ModeName(BoardMode mode) {
  switch (mode) {
    case BoardMode::kMenu:
      return "menu";
    case BoardMode::kBrief:
      return "brief";
    case BoardMode::kNone:
      break;
  }
  return "none";
}

}  // namespace

bool CreateBoardSchema(Database& db) {
  return db.Exec(kSchema);
}

std::string AccountName(Database& db, const std::string& userId) {
  // Only the first matching row is used; no match gives an empty name.
  Statement query = db.Prepare("SELECT name FROM users WHERE user_id = ?");
  query.Bind(1, userId);
  return query.Step() ? query.Text(0) : std::string();
}

// ---- Board ----

Board::Board(Database& db, std::string page, std::string user)
    : db_(db), page_(std::move(page)), user_(std::move(user)) {}

std::string Board::GuildHouseName() {
  Statement query = db_.Prepare("SELECT name FROM guildhouses WHERE page = ?");
  query.Bind(1, page_);
  return query.Step() ? query.Text(0) : std::string();
}

// A board exists only when it has at least one category. A board_houses row alone doesn't count.
bool Board::Exists() {
  Statement query = db_.Prepare("SELECT 1 FROM board_categories WHERE page = ?");
  query.Bind(1, page_);
  return query.Step();
}

bool Board::IsMember() {
  // ?1 is the page and ?2 the member, each used twice. A page with no board_houses row counts as
  // open to all. For a members-only page "20" that lacks "AB12" in board_members, both parts are 0
  // and the result is false.
  Statement query = db_.Prepare(
      "SELECT NOT EXISTS(SELECT 1 FROM board_houses WHERE page = ?1 AND members_only != 0)"
      " OR EXISTS(SELECT 1 FROM board_members WHERE page = ?1 AND user_id = ?2)");
  query.Bind(1, page_).Bind(2, user_);
  return query.Step() && query.Int(0) != 0;
}

bool Board::Join() {
  // OR IGNORE makes joining again succeed without a duplicate row.
  return db_.Prepare("INSERT OR IGNORE INTO board_members(page, user_id) VALUES(?, ?)")
      .Bind(1, page_)
      .Bind(2, user_)
      .Run();
}

BoardMode Board::Mode() {
  Statement query = db_.Prepare("SELECT mode FROM board_profiles WHERE user_id = ? AND page = ?");
  query.Bind(1, user_).Bind(2, page_);
  // No profile row, or a stored name other than "menu" or "brief", gives kNone.
  if (!query.Step()) return BoardMode::kNone;
  std::string mode = query.Text(0);
  if (mode == ModeName(BoardMode::kMenu)) return BoardMode::kMenu;
  if (mode == ModeName(BoardMode::kBrief)) return BoardMode::kBrief;
  return BoardMode::kNone;
}

bool Board::SetMode(BoardMode mode) {
  // (user_id, page) is the primary key, so REPLACE keeps one profile row per member and page.
  return db_.Prepare("INSERT OR REPLACE INTO board_profiles(user_id, page, mode) VALUES(?, ?, ?)")
      .Bind(1, user_)
      .Bind(2, page_)
      .Bind(3, ModeName(mode))
      .Run();
}

std::vector<BoardCategory> Board::Categories() {
  std::vector<BoardCategory> categories;
  Statement query = db_.Prepare(
      "SELECT number, name, restricted FROM board_categories WHERE page = ? ORDER BY number");
  query.Bind(1, page_);
  while (query.Step()) {
    categories.push_back(
        BoardCategory{static_cast<int>(query.Int(0)), query.Text(1), query.Int(2) != 0});
  }
  return categories;
}

std::optional<BoardCategory> Board::Category(int number) {
  Statement query = db_.Prepare(
      "SELECT number, name, restricted FROM board_categories WHERE page = ? AND number = ?");
  query.Bind(1, page_).Bind(2, std::int64_t{number});
  if (!query.Step()) return std::nullopt;
  return BoardCategory{static_cast<int>(query.Int(0)), query.Text(1), query.Int(2) != 0};
}

bool Board::MayUse(const BoardCategory& category) {
  // Unrestricted categories need no query. For restricted ones, ids are matched exactly, so
  // board_access and user_ have to agree in case; the seed stores access ids upper-cased.
  if (!category.restricted) return true;
  Statement query =
      db_.Prepare("SELECT 1 FROM board_access WHERE page = ? AND category = ? AND user_id = ?");
  query.Bind(1, page_).Bind(2, std::int64_t{category.number}).Bind(3, user_);
  return query.Step();
}

std::vector<BoardCategory> Board::UsableCategories() {
  std::vector<BoardCategory> usable;
  // This costs one query per restricted category on top of Categories' query.
  for (BoardCategory& category : Categories()) {
    if (MayUse(category)) usable.push_back(std::move(category));
  }
  return usable;
}

std::vector<BoardTopic> Board::Topics(int category) {
  // The message count comes from the subquery in kTopicColumns, counting all messages of the
  // topic.
  Statement query = db_.Prepare(std::string(kTopicColumns) +
                                " WHERE t.page = ? AND t.category = ? ORDER BY t.number");
  query.Bind(1, page_).Bind(2, std::int64_t{category});
  return TopicRows(query, category);
}

std::optional<BoardTopic> Board::Topic(int category, int number) {
  Statement query = db_.Prepare(std::string(kTopicColumns) +
                                " WHERE t.page = ? AND t.category = ? AND t.number = ?");
  query.Bind(1, page_).Bind(2, std::int64_t{category}).Bind(3, std::int64_t{number});
  // The primary key (page, category, number) allows at most one row.
  std::vector<BoardTopic> topics = TopicRows(query, category);
  if (topics.empty()) return std::nullopt;
  return std::move(topics.front());
}

std::vector<BoardMessage> Board::Messages(int category, int topic) {
  return QueryMessages(category, topic, "ORDER BY m.number");
}

std::optional<BoardMessage> Board::LastMessage(int category, int topic) {
  // Ordering by number descending with LIMIT 1 leaves only the highest-numbered message.
  std::vector<BoardMessage> last = QueryMessages(category, topic, "ORDER BY m.number DESC LIMIT 1");
  if (last.empty()) return std::nullopt;
  return std::move(last.front());
}

std::vector<BoardMessage> Board::QueryMessages(int category, int topic, const char* order) {
  std::vector<BoardMessage> messages;
  // The trailing blank lets `order` be appended directly. ?1 is the member, used both for
  // authorship and for read state. The last column becomes BoardMessage::seen: true when the
  // member wrote the message or has a board_reads row for it.
  Statement query = db_.Prepare(
      std::string(
          "SELECT m.id, m.number, m.author_id, m.author_name, m.posted_date,"
          " m.posted_time, m.body, m.author_id = ?1 OR EXISTS(SELECT 1 FROM board_reads r"
          "   WHERE r.user_id = ?1 AND r.message_id = m.id)"
          " FROM board_messages m WHERE m.page = ?2 AND m.category = ?3 AND m.topic = ?4 ") +
      order);
  query.Bind(1, user_).Bind(2, page_).Bind(3, std::int64_t{category}).Bind(4, std::int64_t{topic});
  while (query.Step()) {
    messages.push_back(BoardMessage{query.Int(0), category, topic, static_cast<int>(query.Int(1)),
                                    query.Text(2), query.Text(3), query.Text(4), query.Text(5),
                                    query.Text(6), query.Int(7) != 0});
  }
  return messages;
}

std::vector<BoardTopic> Board::TopicsWithNews(int category) {
  // The inner join and the filters leave only the member's new messages, so topics without any
  // drop out and COUNT gives the number of new messages, not the total as in Topics. For example,
  // a topic of 5 messages, 2 written by the member and 1 read, yields 2.
  Statement query = db_.Prepare(
      "SELECT t.number, t.title, t.closed, t.header, COUNT(m.id) FROM board_topics t"
      " JOIN board_messages m ON m.page = t.page AND m.category = t.category"
      "   AND m.topic = t.number"
      " WHERE t.page = ?2 AND t.category = ?3 AND m.author_id != ?1"
      " AND NOT EXISTS(SELECT 1 FROM board_reads r WHERE r.user_id = ?1 AND r.message_id = m.id)"
      " AND NOT EXISTS(SELECT 1 FROM board_ignored i WHERE i.user_id = ?1 AND i.page = t.page"
      "   AND i.category = t.category AND i.topic = t.number)"
      " GROUP BY t.number ORDER BY t.number");
  query.Bind(1, user_).Bind(2, page_).Bind(3, std::int64_t{category});
  return TopicRows(query, category);
}

bool Board::IgnoredForGood(int category, int topic) {
  Statement query = db_.Prepare(
      "SELECT 1 FROM board_ignored WHERE user_id = ? AND page = ? AND category = ? AND topic = ?");
  query.Bind(1, user_).Bind(2, page_).Bind(3, std::int64_t{category}).Bind(4, std::int64_t{topic});
  return query.Step();
}

bool Board::HasPosted(int category, int topic) {
  Statement query = db_.Prepare(
      "SELECT 1 FROM board_messages"
      " WHERE page = ? AND category = ? AND topic = ? AND author_id = ?");
  query.Bind(1, page_).Bind(2, std::int64_t{category}).Bind(3, std::int64_t{topic}).Bind(4, user_);
  return query.Step();
}

// One prepared statement is reset and rebound for each id. OR IGNORE lets ids already read pass.
// The first failing insert returns false without Commit. An empty list only commits.
bool Board::MarkRead(const std::vector<std::int64_t>& ids) {
  BoardChanges changes(db_);
  Statement mark =
      db_.Prepare("INSERT OR IGNORE INTO board_reads(user_id, message_id) VALUES(?, ?)");
  for (std::int64_t id : ids) {
    mark.Reset();
    if (!mark.Bind(1, user_).Bind(2, id).Run()) return false;
  }
  return changes.Commit();
}

bool Board::Ignore(int category, int topic, bool forGood) {
  BoardChanges changes(db_);
  // INSERT … SELECT marks every message that exists now. Messages posted later are unread again
  // unless forGood adds the board_ignored row, which TopicsWithNews checks.
  bool ok =
      db_.Prepare(
             "INSERT OR IGNORE INTO board_reads(user_id, message_id)"
             " SELECT ?, id FROM board_messages WHERE page = ? AND category = ? AND topic = ?")
          .Bind(1, user_)
          .Bind(2, page_)
          .Bind(3, std::int64_t{category})
          .Bind(4, std::int64_t{topic})
          .Run();
  if (ok && forGood) {
    ok = db_.Prepare(
                "INSERT OR IGNORE INTO board_ignored(user_id, page, category, topic)"
                " VALUES(?, ?, ?, ?)")
             .Bind(1, user_)
             .Bind(2, page_)
             .Bind(3, std::int64_t{category})
             .Bind(4, std::int64_t{topic})
             .Run();
  }
  return ok && changes.Commit();
}

int Board::AddMessage(int category, int topic, const std::string& authorId,
                      const std::string& authorName, const std::string& date,
                      const std::string& time, const std::string& body) {
  // Numbering starts at 1, so a 0 result can only mean failure. AddMessages writes the number it
  // assigned into the vector's element.
  std::vector<BoardMessage> one{
      BoardMessage{0, category, topic, 0, authorId, authorName, date, time, body, true}};
  return AddMessages(category, topic, one) ? one.front().number : 0;
}

bool Board::AddMessages(int category, int topic, std::vector<BoardMessage>& messages) {
  // COALESCE gives 0 for an empty topic, so the first message gets 1. A topic whose highest number
  // is 3 receives 4, 5, …, in vector order.
  Statement next = db_.Prepare(
      "SELECT COALESCE(MAX(number), 0) FROM board_messages"
      " WHERE page = ? AND category = ? AND topic = ?");
  next.Bind(1, page_).Bind(2, std::int64_t{category}).Bind(3, std::int64_t{topic});
  if (!next.Step()) return false;
  std::int64_t number = next.Int(0);
  Statement insert = db_.Prepare(
      "INSERT INTO board_messages(page, category, topic, number, author_id, author_name,"
      " posted_date, posted_time, body) VALUES(?,?,?,?,?,?,?,?,?)");
  // Each message gets its category, topic, number and, from LastInsertId, its id. There is no
  // BoardChanges here: messages inserted before a failing one stay unless the caller groups the
  // writes, as StartTopic does.
  for (BoardMessage& m : messages) {
    m.category = category;
    m.topic = topic;
    m.number = static_cast<int>(++number);
    insert.Reset();
    if (!insert.Bind(1, page_)
             .Bind(2, std::int64_t{category})
             .Bind(3, std::int64_t{topic})
             .Bind(4, number)
             .Bind(5, m.authorId)
             .Bind(6, m.authorName)
             .Bind(7, m.date)
             .Bind(8, m.time)
             .Bind(9, m.body)
             .Run()) {
      return false;
    }
    m.id = db_.LastInsertId();
  }
  return true;
}

int Board::StartTopic(int category, const std::string& title, const std::string& header,
                      const std::string& authorId, const std::string& authorName,
                      const std::string& date, const std::string& time, const std::string& body) {
  BoardChanges changes(db_);
  // The next topic number is the category's highest plus one. If the highest is 65535, the next is
  // 65536, above kMaxTopic, so 0 is returned before any insert.
  Statement next = db_.Prepare(
      "SELECT COALESCE(MAX(number), 0) + 1 FROM board_topics WHERE page = ? AND category = ?");
  next.Bind(1, page_).Bind(2, std::int64_t{category});
  if (!next.Step() || next.Int(0) > kMaxTopic) return 0;
  int number = static_cast<int>(next.Int(0));
  // The new row leaves closed at its default of 0. If the topic insert or its first message fails,
  // the function returns 0 without calling Commit.
  if (!db_.Prepare("INSERT INTO board_topics(page, category, number, title, header)"
                   " VALUES(?,?,?,?,?)")
           .Bind(1, page_)
           .Bind(2, std::int64_t{category})
           .Bind(3, std::int64_t{number})
           .Bind(4, title)
           .Bind(5, header)
           .Run() ||
      AddMessage(category, number, authorId, authorName, date, time, body) == 0 ||
      !changes.Commit()) {
    return 0;
  }
  return number;
}

}  // namespace quillon::orviad

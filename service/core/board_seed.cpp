/*
 * Turns seed records of the board kinds into rows of the board tables, one record per Store call,
 * by dispatching on the record's kind to a helper that checks the required fields and inserts the
 * rows. Topic records may also ask for generated messages. Store only queues these per page in
 * wanted_, and Finish later opens a Board per page and hands its queue to GenerateMessages, so
 * Finish has to run after every record is stored. Any failing insert stops the helper at once and
 * returns false. `error` is set only where Require or a check of this file fails.
 */
#include "core/board_seed.h"

#include "core/board_dates.h"
#include "core/board_store.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

// The day string that Finish turns into a day number with DayNumber and passes to GenerateMessages
// as the limit for generated messages.
constexpr const char* kLastGeneratedDay = "911212";

// "USERID Name" split into the user number (upper case) and the name.
std::pair<std::string, std::string> Person(const std::string& text) {
  // Trimming first keeps leading blanks from being taken as the separator. "ab12  Jane Doe" gives
  // {"AB12", "Jane Doe"}, because the name is trimmed after the first blank. A line with no blank
  // gives an empty name.
  std::string line = Trim(text);
  std::size_t blank = line.find(' ');
  if (blank == std::string::npos) return {Upper(line), std::string()};
  return {Upper(line.substr(0, blank)), Trim(line.substr(blank + 1))};
}

// The limit of text.size() + 1 parts can never be reached, since n characters hold at most n
// newlines, so no line is merged into a last part.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitOn(text, '\n', text.size() + 1)) {
    // Blank lines are dropped and the others are trimmed, so indented or spaced-out lists in the
    // seed file give clean values.
    if (!Trim(line).empty()) lines.push_back(Trim(line));
  }
  return lines;
}

bool StoreBoard(Database& db, const SeedRecord& r, std::string& error) {
  if (!Require(r, {"page"}, error)) return false;
  std::string page = Field(r, "page");
  // Any "members" field makes the board members-only, even one whose lines are all blank and so
  // adds no member.
  bool membersOnly = r.fields.contains("members");
  // page is the primary key of board_houses, so a second [board] record for the same page fails
  // here with `error` left empty.
  if (!db.Prepare("INSERT INTO board_houses(page, members_only) VALUES(?, ?)")
           .Bind(1, page)
           .Bind(2, std::int64_t{membersOnly})
           .Run()) {
    return false;
  }
  // Member ids are upper-cased, like the user_ that Call sets at log-on, because IsMember compares
  // them exactly.
  for (const std::string& member : Lines(Field(r, "members"))) {
    if (!db.Prepare("INSERT INTO board_members(page, user_id) VALUES(?, ?)")
             .Bind(1, page)
             .Bind(2, Upper(member))
             .Run()) {
      return false;
    }
  }
  for (const std::string& line : Lines(Field(r, "posters"))) {
    auto [id, name] = Person(line);
    // A poster line without a name can't be used for generated messages, so it is an error here,
    // whereas StoreMessage accepts a sender without one.
    if (name.empty()) {
      error = "line " + std::to_string(r.line) + ": a poster needs a user number and a name";
      return false;
    }
    // (page, user_id) is the primary key, so listing the same poster twice makes this insert fail.
    if (!db.Prepare("INSERT INTO board_posters(page, user_id, name) VALUES(?, ?, ?)")
             .Bind(1, page)
             .Bind(2, id)
             .Bind(3, name)
             .Run()) {
      return false;
    }
  }
  for (const std::string& sentence : Lines(Field(r, "chatter"))) {
    if (!db.Prepare("INSERT INTO board_chatter(page, text) VALUES(?, ?)")
             .Bind(1, page)
             .Bind(2, sentence)
             .Run()) {
      return false;
    }
  }
  return true;
}

bool StoreCategory(Database& db, const SeedRecord& r, std::string& error) {
  // The range 1-30 of "number" is checked only by the table's CHECK, so a number out of range
  // makes the insert fail with `error` empty.
  if (!Require(r, {"page", "number", "name"}, error)) return false;
  if (!db.Prepare("INSERT INTO board_categories(page, number, name, restricted) VALUES(?,?,?,?)")
           .Bind(1, Field(r, "page"))
           .Bind(2, Number(r, "number"))
           .Bind(3, Field(r, "name"))
           .Bind(4, std::int64_t{YesNo(r, "restricted")})
           .Run()) {
    return false;
  }
  // Access rows are stored whether or not "restricted" is yes, but MayUse reads them only for
  // restricted categories. Runs of blanks give empty pieces, which the next line skips.
  for (const std::string& member : SplitOn(Field(r, "access"), ' ', 1000)) {
    if (Trim(member).empty()) continue;
    if (!db.Prepare("INSERT INTO board_access(page, category, user_id) VALUES(?, ?, ?)")
             .Bind(1, Field(r, "page"))
             .Bind(2, Number(r, "number"))
             .Bind(3, Upper(Trim(member)))
             .Run()) {
      return false;
    }
  }
  return true;
}

bool StoreTopic(Database& db, const SeedRecord& r, std::string& error) {
  if (!Require(r, {"page", "category", "number", "title"}, error)) return false;
  // size() counts bytes, so a title in a multibyte encoding can be rejected with fewer than
  // kMaxTitle characters.
  if (Field(r, "title").size() > kMaxTitle) {
    error = "line " + std::to_string(r.line) + ": a title has at most " +
            std::to_string(kMaxTitle) + " characters";
    return false;
  }
  // The topic number's range 1-65535 is checked only by the table's CHECK.
  return db
      .Prepare(
          "INSERT INTO board_topics(page, category, number, title, closed, header)"
          " VALUES(?,?,?,?,?,?)")
      .Bind(1, Field(r, "page"))
      .Bind(2, Number(r, "category"))
      .Bind(3, Number(r, "number"))
      .Bind(4, Field(r, "title"))
      .Bind(5, std::int64_t{YesNo(r, "closed")})
      .Bind(6, Field(r, "header"))
      .Run();
}

bool StoreMessage(Database& db, const SeedRecord& r, std::string& error) {
  if (!Require(r, {"page", "category", "topic", "from", "date", "time", "text"}, error)) {
    return false;
  }
  // Only the date is checked; the time is stored exactly as written.
  auto [id, name] = Person(Field(r, "from"));
  if (DayNumber(Field(r, "date")) < 0) {
    error = "line " + std::to_string(r.line) + ": the date must be YYMMDD";
    return false;
  }
  // AddMessage doesn't use the member, so an empty user is enough. It numbers each message one
  // past the topic's highest, so the seeded messages of a topic get 1, 2, 3… in file order, and
  // the generated ones follow because Finish runs later.
  Board board(db, Field(r, "page"), std::string());
  return board.AddMessage(static_cast<int>(Number(r, "category")),
                          static_cast<int>(Number(r, "topic")), id, name, Field(r, "date"),
                          Field(r, "time"), Field(r, "text")) != 0;
}

bool StoreProfile(Database& db, const SeedRecord& r, std::string& error) {
  if (!Require(r, {"user", "page", "mode"}, error)) return false;
  std::string mode = Field(r, "mode");
  if (mode != "menu" && mode != "brief") {
    error = "line " + std::to_string(r.line) + ": the mode is \"menu\" or \"brief\"";
    return false;
  }
  // The user id is upper-cased so that Mode finds the profile for the upper-cased id a logged-on
  // Call uses.
  return Board(db, Field(r, "page"), Upper(Field(r, "user")))
      .SetMode(mode == "menu" ? BoardMode::kMenu : BoardMode::kBrief);
}

}  // namespace

// These five kinds are exactly the ones Store handles.
bool BoardSeed::Owns(const std::string& kind) {
  return kind == "board" || kind == "category" || kind == "topic" || kind == "message" ||
         kind == "profile";
}

bool BoardSeed::Store(Database& db, const SeedRecord& r, std::string& error) {
  if (r.kind == "board") return StoreBoard(db, r, error);
  if (r.kind == "category") return StoreCategory(db, r, error);
  if (r.kind == "message") return StoreMessage(db, r, error);
  if (r.kind == "profile") return StoreProfile(db, r, error);
  // Any kind other than the four above is handled as a topic here.
  if (!StoreTopic(db, r, error)) return false;
  // With no "generate" field the count is 0. "generate: 25" queues WantedMessages{category,
  // number, 25} under the record's page. The topic row is already stored when the count is
  // refused.
  std::int64_t count = r.fields.contains("generate") ? Number(r, "generate") : 0;
  if (count < 0 || count > 1000) {
    error = "line " + std::to_string(r.line) + ": \"generate\" takes a number up to 1000";
    return false;
  }
  if (count > 0) {
    wanted_[Field(r, "page")].push_back(WantedMessages{static_cast<int>(Number(r, "category")),
                                                       static_cast<int>(Number(r, "number")),
                                                       static_cast<int>(count)});
  }
  return true;
}

// Pages are taken in the map's order, that is sorted as strings, and the loop stops at the first
// page that fails. wanted_ is cleared only after every page succeeds.
bool BoardSeed::Finish(Database& db, std::string& error) {
  for (const auto& [page, wanted] : wanted_) {
    Board board(db, page, std::string());
    if (!GenerateMessages(board, wanted, DayNumber(kLastGeneratedDay))) {
      error = "the generated messages of page " + page + " cannot be stored";
      return false;
    }
  }
  wanted_.clear();
  return true;
}

}  // namespace quillon::orviad

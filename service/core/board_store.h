// The stored Bulletin Boards: the categories, topics and messages of every GuildHouse, and for
// each member what was read, ignored and joined, and the board profile.
//
// Categories are numbered 1 to 30 per GuildHouse; topics 1 to 65535 per category; messages
// from 1 per topic, in the order they were posted. A restricted category is open only to the
// members named for it; a GuildHouse whose board is for members only asks the others to join.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/database.h"

namespace quillon::orviad {

inline constexpr int kMaxCategory = 30;
inline constexpr int kMaxTopic = 65535;
// The longest topic title (what the program keeps of a topic's name).
inline constexpr std::size_t kMaxTitle = 39;

struct BoardCategory {
  int number = 0;
  std::string name;
  bool restricted = false;
};

struct BoardTopic {
  int category = 0;
  int number = 0;
  std::string title;
  bool closed = false;
  std::string header;  // the lines given when it was started, joined with "\n"
  int messages = 0;
};

struct BoardMessage {
  std::int64_t id = 0;
  int category = 0;
  int topic = 0;
  int number = 0;
  std::string authorId;
  std::string authorName;
  std::string date;   // YYMMDD
  std::string time;   // HH:MM
  std::string body;   // lines joined with "\n"
  bool seen = false;  // read by the member, or written by the member
};

// How a member's board prompt looks: plain, after the board's menu, or after a line of the
// commands.
enum class BoardMode { kNone, kMenu, kBrief };

// Creates the board's tables when missing; true on success.
bool CreateBoardSchema(Database& db);

// The name of the account `userId`; empty when there is none.
std::string AccountName(Database& db, const std::string& userId);

// The board groups its changes with the database's savepoint.
using BoardChanges = Changes;

// One GuildHouse's board as one member sees it.
class Board {
 public:
  Board(Database& db, std::string page, std::string user);

  Database& db() { return db_; }
  const std::string& page() const { return page_; }
  const std::string& user() const { return user_; }

  // The GuildHouse's name; empty when there is no such GuildHouse.
  std::string GuildHouseName();
  // True when the GuildHouse has a board (at least one category).
  bool Exists();
  // True when the member may use the board: it is open to all, or the member belongs.
  bool IsMember();
  bool Join();
  BoardMode Mode();
  bool SetMode(BoardMode mode);

  std::vector<BoardCategory> Categories();
  std::optional<BoardCategory> Category(int number);
  // True when the member may use the category (it is not restricted, or open to the member).
  bool MayUse(const BoardCategory& category);
  // The categories the member may use, by number.
  std::vector<BoardCategory> UsableCategories();

  // The topics of a category by number, with their message counts.
  std::vector<BoardTopic> Topics(int category);
  std::optional<BoardTopic> Topic(int category, int number);
  // The messages of a topic, by number.
  std::vector<BoardMessage> Messages(int category, int topic);
  // The last message of a topic; nullopt when it has none.
  std::optional<BoardMessage> LastMessage(int category, int topic);
  // The topics of a category with messages new to the member (neither read nor written by
  // the member), leaving out those ignored for good; `messages` holds the number of new ones.
  std::vector<BoardTopic> TopicsWithNews(int category);

  // True when the member has ignored the topic for good ("IGN ... PER").
  bool IgnoredForGood(int category, int topic);
  // True when the member has written in the topic.
  bool HasPosted(int category, int topic);

  // Records that the member has read these messages.
  bool MarkRead(const std::vector<std::int64_t>& ids);
  // Marks every message of the topic read; for good, new ones are not shown as new either.
  bool Ignore(int category, int topic, bool forGood);

  // Adds a message at the end of a topic; its number, or 0 when it could not be stored.
  int AddMessage(int category, int topic, const std::string& authorId,
                 const std::string& authorName, const std::string& date, const std::string& time,
                 const std::string& body);
  // Adds messages (author, date, time and body given) at the end of a topic, numbering them;
  // false when one could not be stored.
  bool AddMessages(int category, int topic, std::vector<BoardMessage>& messages);
  // Starts a topic (the next number of the category) with its first message; the topic's
  // number, or 0 when it could not be stored.
  int StartTopic(int category, const std::string& title, const std::string& header,
                 const std::string& authorId, const std::string& authorName,
                 const std::string& date, const std::string& time, const std::string& body);

 private:
  // The messages of a topic in the order `order` gives (fixed SQL of this file).
  std::vector<BoardMessage> QueryMessages(int category, int topic, const char* order);

  Database& db_;
  std::string page_;
  std::string user_;
};

}  // namespace quillon::orviad

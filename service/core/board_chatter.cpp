/*
 * Makes the messages of a board's posters from its stored sentences. LoadChatter reads both lists
 * in a fixed order, a Dice seeded from a text (page, topic, date or message count) makes each run
 * repeat exactly, and a Deck deals sentence indexes without repeats until all have been used.
 * Write picks a poster through PickPoster and builds the body with Compose and Wrap.
 * GenerateMessages, PostDailyMessages and PostMeanwhile differ only in how they seed the dice,
 * which topics they feed and how they date the messages.
 */
#include "core/board_chatter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/board_dates.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

constexpr std::size_t kWidth = 72;
// 23:59, the latest time any message is given.
constexpr int kLastMinute = 23 * 60 + 59;

struct Poster {
  std::string id;
  std::string name;
};

// The posters and sentences of one board.
struct Chatter {
  std::vector<Poster> posters;
  std::vector<std::string> sentences;
};

// Both queries are ordered so that the same dice rolls land on the same poster and sentence on
// every run.
Chatter LoadChatter(Database& db, const std::string& page) {
  Chatter chatter;
  Statement posters =
      db.Prepare("SELECT user_id, name FROM board_posters WHERE page = ? ORDER BY user_id");
  posters.Bind(1, page);
  while (posters.Step()) chatter.posters.push_back(Poster{posters.Text(0), posters.Text(1)});
  Statement sentences = db.Prepare("SELECT text FROM board_chatter WHERE page = ? ORDER BY id");
  sentences.Bind(1, page);
  while (sentences.Step()) chatter.sentences.push_back(sentences.Text(0));
  return chatter;
}

// A small generator of the same numbers on every machine (xorshift32), seeded from a text.
class Dice {
 public:
  explicit Dice(std::string_view seed) {
    // Folds each byte of the seed into the state by xor and multiply, so different texts start
    // different sequences.
    for (char c : seed) state_ = (state_ ^ static_cast<unsigned char>(c)) * 16777619u;
    // Xorshift maps zero to zero forever, so a zero state is replaced by 1.
    if (state_ == 0) state_ = 1;
  }
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // 0 to n - 1; n > 0.
  int Below(std::size_t n) { return static_cast<int>(Next() % n); }

 private:
  // The starting value before the seed is folded in; an empty seed keeps it.
  std::uint32_t state_ = 2166136261u;
};

std::string Clock(int minute) {
  char text[32];
  // e.g. minute 425 gives "07:05".
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
  return text;
}

int MinuteOf(const std::string& time) {
  // A time of the wrong shape counts as noon (720), e.g. "7:05" for its length; a well-formed but
  // too late one such as "25:70" is held to 1439.
  if (time.size() != 5 || time[2] != ':' || !IsNumber(time.substr(0, 2)) ||
      !IsNumber(time.substr(3))) {
    return 12 * 60;
  }
  return std::min(std::stoi(time.substr(0, 2)) * 60 + std::stoi(time.substr(3)), kLastMinute);
}

std::string FirstName(const std::string& name) {
  // A name without a blank is returned whole, as find gives npos.
  return name.substr(0, name.find(' '));
}

// A poster other than `caller` and, when there is another, other than `previous`.
const Poster* PickPoster(const Chatter& chatter, Dice& dice, const std::string& caller,
                         const std::string& previous) {
  // fresh leaves out both caller and previous, allowed only the caller; e.g. posters A and B,
  // caller A, previous B: fresh is empty, so B writes again.
  std::vector<const Poster*> fresh;
  std::vector<const Poster*> allowed;
  for (const Poster& poster : chatter.posters) {
    if (poster.id == caller) continue;
    allowed.push_back(&poster);
    if (poster.id != previous) fresh.push_back(&poster);
  }
  const std::vector<const Poster*>& pool = fresh.empty() ? allowed : fresh;
  if (pool.empty()) return nullptr;
  return pool[static_cast<std::size_t>(dice.Below(pool.size()))];
}

// Lines of at most kWidth columns; two blanks after the end of a sentence, as typed in 1991.
std::string Wrap(const std::string& text) {
  std::string wrapped;
  std::string line;
  std::string gap;
  // Runs of blanks give empty pieces, which are skipped, so the text's own spacing is not kept.
  for (const std::string& piece : SplitOn(text, ' ', text.size() + 1)) {
    if (piece.empty()) continue;
    // A break happens only when the line already holds a word, so a word longer than kWidth still
    // gets a line of its own.
    if (!line.empty() && line.size() + gap.size() + piece.size() > kWidth) {
      wrapped += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : gap) + piece;
    char last = piece.back();
    // The gap is chosen by the word before it, so a sentence ending in '.', '?' or '!' puts two
    // blanks before the next word, also where Compose joined two sentences.
    gap = last == '.' || last == '?' || last == '!' ? "  " : " ";
  }
  return wrapped + line;
}

// The board's sentences dealt in a shuffled order, so that one topic does not repeat a
// sentence before it has used them all.
class Deck {
 public:
  // next_ starts at the end so that the first Draw shuffles before it deals.
  Deck(std::size_t size, Dice& dice) : order_(size), next_(size), dice_(dice) {
    for (std::size_t i = 0; i < size; ++i) order_[i] = i;
  }
  std::size_t Draw() {
    if (next_ == order_.size()) {
      // A Fisher–Yates shuffle driven by the shared dice, so the deck's order is as repeatable as
      // the dice.
      for (std::size_t i = order_.size(); i > 1; --i) {
        std::swap(order_[i - 1], order_[static_cast<std::size_t>(dice_.Below(i))]);
      }
      next_ = 0;
    }
    return order_[next_++];
  }

 private:
  std::vector<std::size_t> order_;
  std::size_t next_;
  Dice& dice_;
};

// Two to four different sentences of the board; now and then addressed to the previous
// writer of the topic, or signed.
std::string Compose(const Chatter& chatter, Dice& dice, Deck& deck, const Poster& author,
                    const std::string& previousName) {
  // Two to four sentences, but never more than the board has; e.g. three sentences and a roll of 4
  // give 3. The cap lets the loop below end, as the deck holds only that many different indexes.
  std::size_t count = std::min<std::size_t>(2 + dice.Below(3), chatter.sentences.size());
  std::vector<std::size_t> chosen;
  while (chosen.size() < count) {
    std::size_t pick = deck.Draw();
    // A repeat, possible just after a reshuffle, is dropped and another card drawn.
    if (std::find(chosen.begin(), chosen.end(), pick) == chosen.end()) chosen.push_back(pick);
  }
  std::string text;
  for (std::size_t pick : chosen) text += (text.empty() ? "" : " ") + chatter.sentences[pick];
  std::string body = Wrap(text);
  // One time in three a message answers the previous writer by first name.
  if (!previousName.empty() && dice.Below(3) == 0) body = FirstName(previousName) + ",\n" + body;
  // One time in four it is signed with the author's first name.
  if (dice.Below(4) == 0) body += "\n" + FirstName(author.name);
  return body;
}

// A message from a poster other than `caller` and, when there is another, other than the
// topic's previous writer; its author is empty when nobody may write it.
BoardMessage Write(const Chatter& chatter, Dice& dice, Deck& deck, const std::string& caller,
                   const std::optional<BoardMessage>& previous, const std::string& date,
                   const std::string& time) {
  BoardMessage message;
  // With no previous message the id is empty, and no poster matches it, so only the caller is left
  // out.
  const Poster* poster =
      PickPoster(chatter, dice, caller, previous ? previous->authorId : std::string());
  // An empty authorId is how callers learn that nobody could write the message.
  if (poster == nullptr || chatter.sentences.empty()) return message;
  message.authorId = poster->id;
  message.authorName = poster->name;
  message.date = date;
  message.time = time;
  message.body =
      Compose(chatter, dice, deck, *poster, previous ? previous->authorName : std::string());
  return message;
}

// One message from a poster at the end of a topic; false when nobody may write it or the
// database refused it.
bool PostOne(Board& board, const Chatter& chatter, Dice& dice, Deck& deck, int category, int topic,
             const std::string& date, const std::string& time) {
  BoardMessage message =
      Write(chatter, dice, deck, board.user(), board.LastMessage(category, topic), date, time);
  std::vector<BoardMessage> one{message};
  // An empty author never reaches AddMessages.
  return !message.authorId.empty() && board.AddMessages(category, topic, one);
}

struct TopicKey {
  int category;
  int topic;
};

// The topics of a board that anyone may write in: open, in categories open to all.
std::vector<TopicKey> OpenTopics(Database& db, const std::string& page) {
  std::vector<TopicKey> topics;
  Statement query = db.Prepare(
      "SELECT t.category, t.number FROM board_topics t JOIN board_categories c"
      " ON c.page = t.page AND c.number = t.category"
      " WHERE t.page = ? AND t.closed = 0 AND c.restricted = 0 ORDER BY t.category, t.number");
  query.Bind(1, page);
  while (query.Step()) {
    topics.push_back(TopicKey{static_cast<int>(query.Int(0)), static_cast<int>(query.Int(1))});
  }
  return topics;
}

}  // namespace

bool GenerateMessages(Board& board, const std::vector<WantedMessages>& wanted, long lastDay) {
  Chatter chatter = LoadChatter(board.db(), board.page());
  // A board without posters or sentences gets nothing, which still counts as success.
  if (chatter.posters.empty() || chatter.sentences.empty()) return true;
  for (const WantedMessages& topic : wanted) {
    // e.g. page "5" category 2 topic 7 seeds "5/2/7", so one topic always gets the same messages.
    Dice dice(board.page() + "/" + std::to_string(topic.category) + "/" +
              std::to_string(topic.topic));
    Deck deck(chatter.sentences.size(), dice);
    std::optional<BoardMessage> last = board.LastMessage(topic.category, topic.topic);
    long day = last ? DayNumber(last->date) : -1;
    // Without a last message the topic starts between 07:00 and 16:59.
    int minute = last ? MinuteOf(last->time) : 7 * 60 + dice.Below(10 * 60);
    // No usable last date: the topic starts 31 to 75 days before lastDay.
    if (day < 0) day = lastDay - 75 + dice.Below(45);
    long latest = std::max(lastDay, day);
    // The days between the messages average out to spread them up to the last day.
    std::size_t gap =
        static_cast<std::size_t>(std::max(1L, (latest - day) / std::max(1, topic.count)));
    std::vector<BoardMessage> messages;
    for (int i = 0; i < topic.count; ++i) {
      // One time in four the next message follows on the same day, 15 to 194 minutes later;
      // otherwise it goes to a later day between 07:00 and 21:59.
      if (dice.Below(4) == 0) {
        minute += 15 + dice.Below(180);
      } else {
        day += 1 + dice.Below(2 * gap - 1);
        minute = 7 * 60 + dice.Below(15 * 60);
      }
      // Clamping keeps every date at or before latest and every time at or before 23:59, so late
      // messages may pile up on the last day.
      day = std::min(day, latest);
      minute = std::min(minute, kLastMinute);
      // An empty caller lets any poster write; feeding last back in avoids the same writer twice
      // in a row.
      last = Write(chatter, dice, deck, std::string(), last, DateOfDay(day), Clock(minute));
      messages.push_back(*last);
    }
    // A topic's messages are added together; a refusal stops the topics after it.
    if (!board.AddMessages(topic.category, topic.topic, messages)) return false;
  }
  return true;
}

bool PostDailyMessages(Database& db, const std::string& today) {
  Statement done = db.Prepare("SELECT 1 FROM board_days WHERE day = ?");
  done.Bind(1, today);
  // The day is already done: a second call posts nothing.
  if (done.Step()) return true;
  BoardChanges changes(db);
  // The day is recorded before any message is written, so it is not posted again.
  if (!db.Prepare("INSERT INTO board_days(day) VALUES(?)").Bind(1, today).Run()) return false;
  std::vector<std::string> pages;
  Statement query = db.Prepare("SELECT DISTINCT page FROM board_posters ORDER BY page");
  while (query.Step()) pages.push_back(query.Text(0));
  for (const std::string& page : pages) {
    Board board(db, page, std::string());
    Chatter chatter = LoadChatter(db, page);
    std::vector<TopicKey> topics = OpenTopics(db, page);
    Dice dice(today + "/" + page);
    Deck deck(chatter.sentences.size(), dice);
    // Two to four distinct open topics, but no more than the board has.
    std::size_t count = std::min<std::size_t>(2 + dice.Below(3), topics.size());
    std::vector<std::size_t> chosen;
    while (chosen.size() < count) {
      std::size_t pick = static_cast<std::size_t>(dice.Below(topics.size()));
      if (std::find(chosen.begin(), chosen.end(), pick) == chosen.end()) chosen.push_back(pick);
    }
    // Sorted, so topics get messages in category and topic order, with rising times.
    std::sort(chosen.begin(), chosen.end());
    // The first message comes between 06:00 and 06:59, the others 20 to 139 minutes apart, never
    // past 23:59.
    int minute = 6 * 60 + dice.Below(60);
    for (std::size_t pick : chosen) {
      // A topic with no eligible poster is simply passed over.
      PostOne(board, chatter, dice, deck, topics[pick].category, topics[pick].topic, today,
              Clock(minute));
      minute = std::min(minute + 20 + dice.Below(120), kLastMinute);
    }
  }
  return changes.Commit();
}

int MessagesMeanwhile(int messages) {
  // e.g. 5 gives 1, 7 gives 2, 8 gives 0.
  switch (messages % 4) {
    case 1:
      return 1;
    case 3:
      return 2;
    default:
      return 0;
  }
}

int PostMeanwhile(Board& board, int category, int topic, int count, const std::string& date,
                  const std::string& time) {
  Chatter chatter = LoadChatter(board.db(), board.page());
  std::optional<BoardTopic> about = board.Topic(category, topic);
  // The message count is part of the seed, so each reply to a topic brings new messages, while the
  // same count gives the same ones.
  Dice dice(board.page() + "/" + std::to_string(category) + "/" + std::to_string(topic) + "/" +
            std::to_string(about ? about->messages : 0));
  Deck deck(chatter.sentences.size(), dice);
  int posted = 0;
  // Stops at the first message that cannot be written.
  while (posted < count && PostOne(board, chatter, dice, deck, category, topic, date, time)) {
    ++posted;
  }
  return posted;
}

}  // namespace quillon::orviad

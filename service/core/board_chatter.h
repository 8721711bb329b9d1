// What the boards' other members write: the bulk of the demo world (made once, when the world
// is built from the seed), a few new messages on every day of the service's date, and the
// messages that come in while a member types a reply. Each GuildHouse's board has its posters
// (members who write) and its chatter (sentences they write); a message is two to four of
// them. Everything is deterministic: the same world, date and topic give the same messages.
#pragma once

#include <string>
#include <vector>

#include "core/board_store.h"

namespace quillon::orviad {

struct WantedMessages {
  int category;
  int topic;
  int count;
};

// Adds messages from the board's posters at the end of topics, `count` to each, dated on from
// the topic's last message (or from a day chosen for the topic when it has none) up to
// `lastDay` (a day number of board_dates.h). False when the database refused one.
bool GenerateMessages(Board& board, const std::vector<WantedMessages>& wanted, long lastDay);

// The messages of the day `today` (YYMMDD): on its first call, every board gets a few in its
// open topics. False when the database refused one.
bool PostDailyMessages(Database& db, const std::string& today);

// How many messages other members post in a topic of `messages` messages while a reply to it
// is typed: one when `messages` is 1 more than a multiple of 4, two when it is 3 more,
// otherwise none.
int MessagesMeanwhile(int messages);

// Posts up to `count` messages from posters other than the board's member at the end of a
// topic, stamped `date` and `time`; how many were posted.
int PostMeanwhile(Board& board, int category, int topic, int count, const std::string& date,
                  const std::string& time);

}  // namespace quillon::orviad

// The boards' part of the seed file:
//
//   [board]     page; "members" (user numbers, one a line): only they may use the board, others
//               are asked to join; "posters" ("USERID Name", one a line) and "chatter" (one
//               sentence a line): who writes the generated messages and what they write
//   [category]  page, number (1-30), name; "restricted: yes" with "access" (user numbers
//               separated by blanks) for a category open only to those members
//   [topic]     page, category, number, title; "closed: yes"; "header" (its header lines);
//               "generate: N" adds N messages from the posters after the seeded ones
//   [message]   page, category, topic, from ("USERID Name"), date, time, text; numbered in
//               the order of the file
//   [profile]   user, page, mode ("menu" or "brief"): how the member's board prompt looks
//
// Generated messages are dated up to 12 December 1991, the day before the demo world's date.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/board_chatter.h"
#include "core/database.h"
#include "core/seed.h"

namespace quillon::orviad {

class BoardSeed {
 public:
  static bool Owns(const std::string& kind);
  // Stores one record; false with `error`, or with it empty when the database refused it.
  bool Store(Database& db, const SeedRecord& record, std::string& error);
  // Generates the messages the topics asked for.
  bool Finish(Database& db, std::string& error);

 private:
  // The messages the topics of each page asked for, in the order of the file.
  std::map<std::string, std::vector<WantedMessages>> wanted_;
};

}  // namespace quillon::orviad

// Who is in a GuildHouse's real-time conference: its rooms and the participants seeded in the
// world, read from the database when a member enters, with the member added as one more
// participant.
#pragma once

#include <string>
#include <vector>

#include "core/database.h"

namespace quillon::orviad {

struct ConferenceRoom {
  int number = 0;
  std::string title;
};

struct ConferencePerson {
  int job = 0;
  std::string userId;
  std::string name;
  std::string handle;
  bool isPrivate = false;
  int room = 0;  // 0: in the conference but in no room (at the room prompt)
  // What a simulated participant says now and then, in turn; empty for the member.
  std::vector<std::string> sayings;
  std::size_t nextSaying = 0;
};

struct ConferenceCrowd {
  std::vector<ConferenceRoom> rooms;  // by number
  // By job number; the member calling is the last one.
  std::vector<ConferencePerson> people;
};

// The longest handle shown; a member's own handle is the first word of the name, cut to this.
inline constexpr std::size_t kMaxHandle = 12;

// The conference of the GuildHouse at `page`, with the member `userId` (its name from the
// accounts) added in no room. A seeded participant with the member's own user ID is left out.
ConferenceCrowd LoadConference(Database& db, const std::string& page, const std::string& userId);

}  // namespace quillon::orviad

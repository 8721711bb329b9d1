/*
 * Builds a conference crowd from three queries: the page's rooms by number, its seeded
 * participants by job (leaving out one with the member's user ID), and the member's account name.
 * The member is appended last, with a job one above the highest seeded one, which is where
 * Member() and the status table expect it.
 */
#include "core/conference_people.h"

#include <algorithm>

#include "core/text.h"

namespace quillon::orviad {

ConferenceCrowd LoadConference(Database& db, const std::string& page, const std::string& userId) {
  ConferenceCrowd crowd;
  Statement rooms =
      db.Prepare("SELECT number, title FROM conference_rooms WHERE page = ? ORDER BY number");
  rooms.Bind(1, page);
  while (rooms.Step()) {
    crowd.rooms.push_back(ConferenceRoom{static_cast<int>(rooms.Int(0)), rooms.Text(1)});
  }

  Statement people = db.Prepare(
      "SELECT job, user_id, name, handle, private, room, sayings FROM conference_people "
      "WHERE page = ? AND user_id <> ? ORDER BY job");
  people.Bind(1, page).Bind(2, userId);
  int lastJob = 0;
  while (people.Step()) {
    ConferencePerson person;
    person.job = static_cast<int>(people.Int(0));
    person.userId = people.Text(1);
    person.name = people.Text(2);
    person.handle = people.Text(3).substr(0, kMaxHandle);
    person.isPrivate = people.Int(4) != 0;
    person.room = static_cast<int>(people.Int(5));
    std::string sayings = people.Text(6);
    // Sayings are stored one per line; each is trimmed, and blank lines are dropped.
    for (const std::string& line : SplitOn(sayings, '\n', sayings.size() + 1)) {
      if (!Trim(line).empty()) person.sayings.push_back(Trim(line));
    }
    lastJob = std::max(lastJob, person.job);
    crowd.people.push_back(std::move(person));
  }

  ConferencePerson member;
  // Seeded jobs 1 to 4 give the member job 5; with no participants the member gets job 1.
  member.job = lastJob + 1;
  member.userId = userId;
  Statement account = db.Prepare("SELECT name FROM users WHERE user_id = ?");
  account.Bind(1, userId);
  if (account.Step()) member.name = account.Text(0);
  member.handle = FirstWord(member.name).substr(0, kMaxHandle);
  // With no account row or a blank name, the handle falls back to the user ID, cut to kMaxHandle.
  if (member.handle.empty()) member.handle = userId.substr(0, kMaxHandle);
  crowd.people.push_back(std::move(member));
  return crowd;
}

}  // namespace quillon::orviad

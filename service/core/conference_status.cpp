/*
 * Formats the /STA table as fixed-width lines: everyone in any room, then the room's title, its
 * members with their handles, and a count.
 */
#include "core/conference_status.h"

namespace quillon::orviad {
namespace {

constexpr std::size_t kIdColumns = 24;
constexpr std::size_t kNameColumns = 24;

std::string ParticipantLine(const ConferencePerson& person, const std::string& name) {
  std::string job = std::to_string(person.job);
  std::string id = person.userId.substr(0, kIdColumns);
  // The job is padded on the left to 3 columns ("5" becomes "  5"), and the ID, cut to 24, is
  // padded on the right to 24, so the names line up under the header.
  return std::string(job.size() < 3 ? 3 - job.size() : 0, ' ') + job + "  " + id +
         std::string(kIdColumns - id.size(), ' ') + (person.isPrivate ? "P" : " ") + " " +
         name.substr(0, kNameColumns) + "\n";
}

}  // namespace

std::string StatusTable(const ConferenceCrowd& crowd, const ConferenceRoom& room) {
  std::string table = "Job  User ID                  Name\n";
  for (const ConferencePerson& person : crowd.people) {
    // Room 0 means the person is at the room prompt, so such people are left out of the first
    // part.
    if (person.room != 0) table += ParticipantLine(person, person.name);
  }
  table += "Room " + std::to_string(room.number) + ": " + room.title + "\n";
  int members = 0;
  for (const ConferencePerson& person : crowd.people) {
    if (person.room != room.number) continue;
    ++members;
    table += ParticipantLine(person, "[" + person.handle + "] " + person.name);
  }
  table += "<" + std::to_string(members) + " users in room " + std::to_string(room.number) + ">\n";
  return table;
}

}  // namespace quillon::orviad

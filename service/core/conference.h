// A GuildHouse's real-time conference, entered with choice 2 of its page.
//
// The member first sees the rooms and the room prompt "What ROOM (1-3, Q to quit)?". A room
// number joins that room; "Q" leaves the conference for the GuildHouse's page prompt; "BYE"
// signs off. In a room every line typed is a message, shown to the room as "(handle) text";
// the room's simulated participants say something every 20 to 40 seconds. Commands in a room
// begin with "/": "/STA" (the status table), "/EXI" or "/Q" (back to the room prompt), "/BYE"
// (sign off), "/HELP".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/conference_people.h"
#include "core/dialogue.h"

namespace quillon::orviad {

class Conference : public Dialogue {
 public:
  // `crowd` must have at least one room (LoadConference).
  Conference(std::string guildHouseName, ConferenceCrowd crowd);

  void Start(Call& call) override;
  void Resume(Call& call) override;
  void Line(Call& call, const std::string& line) override;
  void Advance(Call& call) override;
  double NextTimer() const override { return nextTalk_; }

 private:
  void ShowRoomPrompt(Call& call);
  void AtRoomPrompt(Call& call, const std::string& line);
  void InRoom(Call& call, const std::string& line);
  void Join(Call& call, std::size_t room);
  void Leave(Call& call);
  // Output of the room; dropped while the caller is far behind in taking output, so that a
  // flood of lines or a long XOFF cannot make the queue grow without bound.
  void Show(Call& call, const std::string& text);
  // The participants of the member's room who have something to say.
  std::vector<ConferencePerson*> Speakers();
  void ScheduleTalk(double now);
  std::uint32_t Random();
  ConferencePerson& Member() { return crowd_.people.back(); }

  std::string guildHouseName_;
  ConferenceCrowd crowd_;
  const ConferenceRoom* room_ = nullptr;  // the member's room; nullptr at the room prompt
  double nextTalk_ = kNever;
  std::uint32_t random_ = 0;
};

}  // namespace quillon::orviad

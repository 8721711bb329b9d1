/*
 * Runs a GuildHouse conference as a dialogue whose state is room_: at the room prompt (nullptr)
 * lines pick a room, quit or sign off, and inside a room they are said to the room or taken as
 * slash commands. Joining seeds a small generator from the call's clock, and each Advance lets one
 * random participant with sayings speak once nextTalk_ has passed, then schedules the next turn.
 * All room output goes through Show, which drops text while the caller's queue is backed up.
 */
#include "core/conference.h"

#include <cmath>

#include "core/call.h"
#include "core/conference_status.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

// A line said in a room, "(handle) text", is cut to the service's line length.
constexpr std::size_t kMaxLine = 255;
// Room output is dropped while this much output waits to be taken.
constexpr std::size_t kMaxBacklog = 4096;
// Participants speak every kTalkMin to kTalkMin + kTalkSpread seconds.
constexpr double kTalkMin = 20;
constexpr std::uint32_t kTalkSpread = 21;

// The sign-off words at the room prompt; inside a room only "/BYE" signs off, and a plain "BYE" is
// said to the room.
bool IsSignOff(const std::string& word) {
  return word == "BYE" || word == "/BYE" || word == "OFF";
}

// The cut to kMaxLine comes before the newline, so a line is at most 256 bytes; handle "Vega" and
// text "hi" give "(Vega) hi\n".
std::string Said(const ConferencePerson& person, const std::string& text) {
  return ("(" + person.handle + ") " + text).substr(0, kMaxLine) + "\n";
}

}  // namespace

Conference::Conference(std::string guildHouseName, ConferenceCrowd crowd)
    : guildHouseName_(std::move(guildHouseName)), crowd_(std::move(crowd)) {}

void Conference::Start(Call& call) {
  call.Say("\nReal-time conference of the " + guildHouseName_ + " GuildHouse\n\n");
  for (const ConferenceRoom& room : crowd_.rooms) {
    int people = 0;
    // The member starts in room 0, so only seeded participants are counted here.
    for (const ConferencePerson& person : crowd_.people) people += person.room == room.number;
    call.Say("  Room " + std::to_string(room.number) + "  " + room.title + " (" +
             std::to_string(people) + (people == 1 ? " person" : " people") + ")\n");
  }
  call.Say("\n");
  ShowRoomPrompt(call);
}

void Conference::Resume(Call& call) {
  // Inside a room nothing is printed, because a room shows no prompt of its own.
  if (room_ == nullptr) ShowRoomPrompt(call);
}

void Conference::ShowRoomPrompt(Call& call) {
  // Needs at least one room; rooms come sorted by number, so this shows a range such as "1-3", or
  // just "2" when first and last are equal.
  std::string first = std::to_string(crowd_.rooms.front().number);
  std::string last = std::to_string(crowd_.rooms.back().number);
  call.Say("What ROOM (" + (first == last ? first : first + "-" + last) + ", Q to quit)?");
}

void Conference::Line(Call& call, const std::string& line) {
  if (room_ == nullptr) {
    AtRoomPrompt(call, line);
  } else {
    InRoom(call, line);
  }
}

void Conference::AtRoomPrompt(Call& call, const std::string& line) {
  std::string answer = Upper(Trim(line));
  if (answer == "Q" || answer == "/Q" || answer == "EXI" || answer == "/EXI") {
    call.Finish(this);
    return;
  }
  if (IsSignOff(answer)) {
    call.SignOff();
    return;
  }
  if (IsNumber(answer)) {
    for (std::size_t i = 0; i < crowd_.rooms.size(); ++i) {
      // Matched against room numbers, not positions: rooms numbered 2 and 5 accept only "2" and
      // "5".
      if (std::stoul(answer) == static_cast<unsigned long>(crowd_.rooms[i].number)) {
        Join(call, i);
        return;
      }
    }
    call.Say("There is no room " + answer + ".\n");
  } else if (!answer.empty()) {
    call.Say("Enter a room number, or Q to leave the conference.\n");
  }
  ShowRoomPrompt(call);
}

void Conference::Join(Call& call, std::size_t room) {
  room_ = &crowd_.rooms[room];
  // This puts the member into the status table; the list of others skips the member by address.
  Member().room = room_->number;
  std::string others;
  for (const ConferencePerson& person : crowd_.people) {
    if (person.room != room_->number || &person == &Member()) continue;
    others += (others.empty() ? "" : ", ") + person.handle;
  }
  call.Say("\nYou are in room " + std::to_string(room_->number) + ", " + room_->title + ".\n");
  call.Say(others.empty() ? "Nobody else is here.\n" : "Here with you: " + others + ".\n");
  call.Say("Type a line to talk; /HELP lists the commands.\n");
  // Seeds the talk generator from the join time in milliseconds, so each join starts a sequence
  // that depends only on the call's clock.
  random_ = static_cast<std::uint32_t>(std::llround(call.Now() * 1000)) ^ 0x9E3779B9u;
  ScheduleTalk(call.Now());
}

void Conference::Leave(Call& call) {
  call.Say("You have left room " + std::to_string(room_->number) + ".\n");
  // Room 0 takes the member out of the status table, and kNever stops the participants' timer
  // until the next join.
  Member().room = 0;
  room_ = nullptr;
  nextTalk_ = kNever;
  ShowRoomPrompt(call);
}

void Conference::InRoom(Call& call, const std::string& line) {
  std::string text = Trim(line);
  if (text.empty()) return;
  // A line of just "EXI" leaves the room too: it is the word that leaves an open command
  // everywhere else, and callers send it before reading their mail.
  if (Upper(text) == "EXI") {
    Leave(call);
    return;
  }
  if (text[0] != '/') {
    Show(call, Said(Member(), text));
    return;
  }
  std::string command = Upper(FirstWord(text));
  if (command == "/STA") {
    Show(call, StatusTable(crowd_, *room_));
  } else if (command == "/BYE") {
    call.SignOff();
  } else if (command == "/EXI" || command == "/Q") {
    Leave(call);
  } else if (command == "/HELP") {
    Show(call,
         "Commands in a room:\n"
         "  /STA    who is in the conference and in this room\n"
         "  /EXI    leave the room (also /Q or EXI)\n"
         "  /BYE    sign off\n"
         "  /HELP   this list\n"
         "Any other line is said to the room.\n");
  } else {
    Show(call, "No such command: " + command.substr(0, 12) + ".  /HELP lists the commands.\n");
  }
}

void Conference::Show(Call& call, const std::string& text) {
  // Text is dropped whole, not cut, once more than kMaxBacklog bytes are queued, and this holds
  // for the member's own lines and command answers too.
  if (call.QueuedOutput() <= kMaxBacklog) call.Say(text);
}

std::uint32_t Conference::Random() {
  // A linear congruential step; the low 8 bits are shifted away because they repeat with short
  // periods.
  random_ = random_ * 1664525u + 1013904223u;
  return random_ >> 8;
}

std::vector<ConferencePerson*> Conference::Speakers() {
  std::vector<ConferencePerson*> speakers;
  for (ConferencePerson& person : crowd_.people) {
    // The member has no sayings, so it is never a speaker.
    if (room_ != nullptr && person.room == room_->number && !person.sayings.empty()) {
      speakers.push_back(&person);
    }
  }
  return speakers;
}

void Conference::ScheduleTalk(double now) {
  // Random() % kTalkSpread is 0 to 20, so the next turn is 20 to 40 seconds on: 47 % 21 = 5 gives
  // now + 25. A room with nobody to speak gets kNever.
  nextTalk_ = Speakers().empty() ? kNever : now + kTalkMin + Random() % kTalkSpread;
}

void Conference::Advance(Call& call) {
  std::vector<ConferencePerson*> speakers = Speakers();
  // However late Advance runs, one line at most is said, and the next turn counts from the current
  // time.
  if (speakers.empty() || call.Now() < nextTalk_) return;
  ConferencePerson& speaker = *speakers[Random() % speakers.size()];
  // Each participant cycles through its sayings in order, wrapping to the first after the last.
  std::string saying = speaker.sayings[speaker.nextSaying++ % speaker.sayings.size()];
  Show(call, Said(speaker, saying));
  ScheduleTalk(call.Now());
}

}  // namespace quillon::orviad

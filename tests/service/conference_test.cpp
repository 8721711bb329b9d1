// The real-time conference of a GuildHouse (choice 2 of its page): the room prompt, rooms,
// messages, the simulated participants on virtual time, the status table and leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/call.h"
#include "core/service.h"
#include "service/call_driver.h"

namespace quillon::orviad {
namespace {

using testing::CallDriver;
using testing::SeedPath;

// Page 310's conference has three rooms; page 730's prompt reads "(1-2, Q to quit)", so the range
// follows the number of rooms.
constexpr const char* kRoomPrompt = "What ROOM (1-3, Q to quit)?";

// Lines of `text` (CR LF removed) beginning with "(".
std::vector<std::string> Messages(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A last piece without CR LF is still checked for "(".
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (text[start] == '(') lines.push_back(text.substr(start, end - start));
    // start moves past the CR LF; once it passes text.size() the loop ends.
    start = end + 2;
  }
  return lines;
}

class Conference : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(service_.Ok()) << service_.Error(); }

  // Logs on into the Amateur Astronomy conference and joins `room`.
  void JoinRoom(CallDriver& line, const std::string& room) {
    // The 0.5 s run and the Take discard the room greeting, so each test sees only what comes
    // after joining.
    ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,310;2", kRoomPrompt)) << line.output();
    line.Send(room + "\r");
    line.Run(0.5);
    line.Take();
  }

  Service service_{":memory:", SeedPath()};
};

TEST_F(Conference, ChoiceTwoOfAGuildHousePageLeadsToTheRoomPrompt) {
  struct Way {
    const char* logOn;
    const char* prompt;
    const char* command;
  };
  // Three ways must reach the room prompt: choice 2 on the log-on line, an M310;2 jump from the
  // top page "P 1?", or choice 2 typed at page 310.
  for (Way way :
       {Way{"HRQ93861,MOSSFERN,310;2", kRoomPrompt, nullptr},
        Way{"HRQ93861,MOSSFERN", "P 1?", "M310;2"}, Way{"HRQ93861,MOSSFERN,310", "P 310?", "2"}}) {
    CallDriver line(service_);
    ASSERT_TRUE(line.LogOn(way.logOn, way.prompt)) << line.output();
    if (way.command != nullptr) {
      ASSERT_TRUE(line.Command(way.command, kRoomPrompt)) << way.command << line.output();
    }
    std::string shown = line.Take();
    EXPECT_NE(shown.find("\r\nReal-time conference of the Amateur Astronomy GuildHouse\r\n"),
              std::string::npos);
    EXPECT_NE(shown.find("\r\n  Room 1  Observing Tonight (3 people)\r\n"), std::string::npos);
    EXPECT_NE(shown.find("\r\n  Room 3  Astrophotography (1 person)\r\n"), std::string::npos);
    // Nobody talks to a member who has not chosen a room yet.
    line.Run(300);
    EXPECT_EQ(line.Take(), "");
  }
  CallDriver railways(service_);
  ASSERT_TRUE(railways.LogOn("HRQ93861,MOSSFERN,730;2", "What ROOM (1-2, Q to quit)?"));
}

TEST_F(Conference, TheRoomPromptTakesQAndAsksAgainForAnythingButARoom) {
  CallDriver line(service_);
  ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,310;2", kRoomPrompt));
  struct Case {
    const char* answer;
    const char* shown;
  };
  for (Case c :
       {Case{"7", "There is no room 7.\r\n"}, Case{"0", "There is no room 0.\r\n"},
        Case{"lobby", "Enter a room number, or Q to leave the conference.\r\n"}, Case{"", ""}}) {
    line.Take();
    ASSERT_TRUE(line.Command(c.answer, kRoomPrompt)) << c.answer;
    // Each answer begins with CR LF, and the earlier Take makes the comparison cover exactly one
    // exchange.
    EXPECT_EQ(line.Take(), std::string("\r\n") + c.shown + kRoomPrompt) << c.answer;
  }
  // A lowercase q is accepted and leads back to the page prompt, and from there choice 2 enters
  // again.
  ASSERT_TRUE(line.Command("q", "P 310?")) << line.output();
  EXPECT_EQ(line.Take(), "\r\nP 310?");
  ASSERT_TRUE(line.Command("2", kRoomPrompt)) << "the conference can be entered again";
}

TEST_F(Conference, ALineSaidInARoomComesBackUnderTheMembersHandle) {
  CallDriver line(service_);
  ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,310;2", kRoomPrompt));
  line.Take();
  line.Send("1\r");
  line.Run(0.5);
  EXPECT_EQ(line.Take(),
            "\r\n\r\nYou are in room 1, Observing Tonight.\r\n"
            "Here with you: Vega, Dobson, Nebula.\r\n"
            "Type a line to talk; /HELP lists the commands.\r\n");
  // Blanks around a line are trimmed, an empty line says nothing, and a line starting with BYE is
  // plain talk in a room. The call stays up.
  line.Send("  Clear skies, everyone  \r");
  line.Send("\r");
  line.Send("BYE for now is just a message\r");
  line.Run(0.5);
  EXPECT_EQ(Messages(line.Take()),
            (std::vector<std::string>{"(Quillon) Clear skies, everyone",
                                      "(Quillon) BYE for now is just a message"}));
  EXPECT_FALSE(line.call().HungUp());
}

TEST_F(Conference, ParticipantsTalkEveryTwentyToFortySecondsAndAlwaysTheSame) {
  // Two separate calls each listen for 600 seconds in room 1, and the test compares what both
  // hear.
  std::vector<std::string> heard[2];
  for (auto& messages : heard) {
    CallDriver line(service_);
    JoinRoom(line, "1");
    // JoinRoom already ran 0.5 s, so silence is checked up to 19.9 s after joining.
    line.Run(19.4);
    EXPECT_EQ(line.output(), "") << "nobody speaks in the first twenty seconds";
    line.Run(600 - 19.4);
    messages = Messages(line.Take());
  }
  EXPECT_EQ(heard[0], heard[1]) << "the same call on the same clock hears the same";
  // With 20 to 40 seconds between lines, 600 s allow at most 600/20 = 30 and at least 600/41 = 14
  // in integer division.
  EXPECT_GE(heard[0].size(), 600u / 41);
  EXPECT_LE(heard[0].size(), 600u / 20);
  for (const std::string& message : heard[0]) {
    EXPECT_TRUE(message.starts_with("(Vega) ") || message.starts_with("(Dobson) ") ||
                message.starts_with("(Nebula) "))
        << message;
  }

  CallDriver alone(service_);
  // Room 2 of page 730 has no participants, so it says "Nobody else is here." and stays silent for
  // 300 seconds.
  ASSERT_TRUE(alone.LogOn("HRQ93861,MOSSFERN,730;2", "What ROOM (1-2, Q to quit)?"));
  alone.Send("2\r");
  alone.Run(300);
  EXPECT_NE(alone.output().find("Nobody else is here."), std::string::npos);
  EXPECT_TRUE(Messages(alone.output()).empty()) << alone.output();
}

TEST_F(Conference, StaListsTheRoomInFixedColumns) {
  CallDriver line(service_);
  JoinRoom(line, "1");
  const std::string table =
      "Job  User ID                  Name\r\n"
      "Room 1: Observing Tonight\r\n"
      "  1  KPL20417                  [Vega] Ada Whitcombe\r\n"
      "  2  ORV31877                  [Dobson] Harold Finchley\r\n"
      "  3  ORV40255                P [Nebula] Jenny Albright\r\n"
      "  7  HRQ93861                  [Quillon] Quillon Demo M\r\n"
      "<4 users in room 1>\r\n";
  // Three /sta in a row, lowercase included, must each give the whole table, every one preceded by
  // CR LF.
  for (int i = 0; i < 3; ++i) line.Send("/sta\r");
  line.Run(0.5);
  EXPECT_EQ(line.Take(), "\r\n" + table + "\r\n" + table + "\r\n" + table);
}

TEST_F(Conference, TheStatusTableGivesTheGreetingItsNamesAndSkipsTheMember) {
  // Read as the terminal's greeting does: after the first word the rest starts at the next
  // non-blank; column 25 of the rest is the private flag, columns 27 to 50 the name.
  CallDriver line(service_);
  JoinRoom(line, "2");
  line.Send("/STA\r");
  line.Run(0.5);
  std::string table = line.Take();
  std::vector<std::string> names;
  bool listing = false;
  bool inRoom = false;
  bool ended = false;
  for (std::size_t start = 0, end; start < table.size(); start = end + 2) {
    end = table.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    std::string text = table.substr(start, end - start);
    if (!listing) {
      listing = text.starts_with("Job");
      continue;
    }
    if (text.starts_with("<")) {
      ended = true;
      break;
    }
    std::size_t word = text.find_first_not_of(' ');
    std::size_t gap = text.find(' ', word);
    std::string first = text.substr(word, gap - word);
    // `rest` begins at the user id. In "  3  ORV40255                P [Nebula]…" the id is 8
    // characters, then 16 blanks put 'P' at rest[24] and '[' at rest[26].
    std::string rest = text.substr(text.find_first_not_of(' ', gap));
    if (first == "Room") {
      inRoom = true;
      continue;
    }
    // Blanks on both sides make only a whole-word match of the member's own id skip its row.
    if ((" " + rest + " ").find(" HRQ93861 ") != std::string::npos) continue;
    ASSERT_GE(rest.size(), 27u) << text;
    // Rows flagged private are skipped, as the greeting leaves them out.
    if (rest[24] == 'P') continue;
    std::string name = rest.substr(26, 24);
    // Inside a room the handle between the brackets is the name. For "[Vega] Ada Whitcombe",
    // rfind(']') is 5 and substr(1, 4) gives "Vega".
    if (inRoom && name[0] == '[') name = name.substr(1, name.rfind(']') - 1);
    names.push_back(name);
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(names, (std::vector<std::string>{"Mirror", "Focuser"}));
}

TEST_F(Conference, AMemberWhoIsAlsoASeededParticipantIsListedOnce) {
  CallDriver line(service_);
  // KPL20417 is also seeded as the participant Vega. Once that member calls in, Vega drops out:
  // "Here with you" names two people, and the table lists KPL20417 once, as job 7 with the handle
  // Ada, among 3 users.
  ASSERT_TRUE(line.LogOn("KPL20417,HEDGEROW,310;2", kRoomPrompt));
  line.Send("1\r");
  line.Run(0.5);
  EXPECT_NE(line.Take().find("Here with you: Dobson, Nebula.\r\n"), std::string::npos);
  line.Send("/STA\r");
  line.Run(0.5);
  std::string table = line.Take();
  EXPECT_NE(table.find("\r\n  7  KPL20417                  [Ada] Ada Whitcombe\r\n<3 users"),
            std::string::npos)
      << table;
  EXPECT_EQ(table.find("  1  KPL20417"), std::string::npos) << table;
}

TEST_F(Conference, RoomCommandsLeaveHelpAndRefuseUnknownOnes) {
  CallDriver line(service_);
  JoinRoom(line, "3");
  line.Send("/HELP\r");
  line.Run(0.5);
  std::string help = line.Take();
  // /HELP must name every room command.
  for (const char* command : {"/STA", "/EXI", "/Q", "/BYE", "/HELP"}) {
    EXPECT_NE(help.find(command), std::string::npos) << command;
  }
  line.Send("/dance wildly\r");
  line.Run(0.5);
  // An unknown command is echoed in uppercase, without its arguments.
  EXPECT_EQ(line.Take(), "\r\nNo such command: /DANCE.  /HELP lists the commands.\r\n");
  // /EXI, /q and a plain exi all leave the room. After each, 120 silent seconds follow, and then
  // the member rejoins room 3 for the next round.
  for (const char* leave : {"/EXI", "/q", "exi"}) {
    ASSERT_TRUE(line.Command(leave, kRoomPrompt)) << leave;
    EXPECT_EQ(line.Take(), std::string("\r\nYou have left room 3.\r\n") + kRoomPrompt);
    line.Run(120);
    EXPECT_EQ(line.Take(), "") << "nobody talks once the room is left";
    line.Send("3\r");
    line.Run(0.5);
    line.Take();
  }
}

TEST_F(Conference, ByeEndsTheCallWithOffFromARoomAndFromTheRoomPrompt) {
  for (const char* where : {"room", "prompt"}) {
    CallDriver line(service_);
    ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,310;2", kRoomPrompt));
    // In a room, 25 s pass first so the call is past the opening silence when /BYE arrives. At the
    // room prompt, a plain BYE is enough.
    if (std::string(where) == "room") {
      line.Send("1\r");
      line.Run(25);
      line.Send("/BYE\r");
    } else {
      line.Send("BYE\r");
    }
    line.Run(5);
    EXPECT_NE(line.output().find("You are now signed OFF."), std::string::npos) << where;
    EXPECT_TRUE(line.call().HungUp()) << where;
  }
}

TEST_F(Conference, HostileInputIsCutFilteredAndBounded) {
  CallDriver line(service_);
  JoinRoom(line, "1");
  // The 1000 x's are cut so that the line is 255 characters: 10 for "(Quillon) " and 245 x's.
  line.Send(std::string(1000, 'x') + "\r");
  // The control bytes 01, 02, 1B and 07 are dropped, and the printable "[2J" stays.
  line.Send("a\x01\x02z\x1b[2J\x07!\r");
  // The three DELs have nothing to erase, and the backspace removes "k" before "K", which gives
  // "oK".
  line.Send(std::string("\x7f\x7f\x7fok\x08K\r"));
  line.Run(0.5);
  std::vector<std::string> said = Messages(line.Take());
  ASSERT_EQ(said.size(), 3u);
  EXPECT_EQ(said[0].size(), 255u);
  EXPECT_EQ(said[0], "(Quillon) " + std::string(245, 'x'));
  EXPECT_EQ(said[1], "(Quillon) az[2J!");
  EXPECT_EQ(said[2], "(Quillon) oK");

  // A flood on a slow line: what waits to go out stays bounded, and the room still answers.
  CallOptions slow;
  // At 240 bytes a second, the 2000 tables and spam lines cannot go out as fast as they arrive.
  slow.bytesPerSecond = 240;
  CallDriver flooded(service_, slow);
  ASSERT_TRUE(flooded.LogOn("HRQ93861,MOSSFERN,310;2", kRoomPrompt));
  flooded.Send("1\r");
  std::string flood;
  for (int i = 0; i < 2000; ++i) flood += "/STA\rspam spam spam\r";
  flooded.Send(flood);
  // Unbounded, the tables alone would be more than a megabyte; what remains is the line ends
  // the service starts every answer with.
  EXPECT_LT(flooded.call().QueuedOutput(), 20000u);
  flooded.Run(120);
  flooded.Take();
  // After two minutes of draining, /Q must still bring the room prompt.
  ASSERT_TRUE(flooded.Command("/Q", kRoomPrompt)) << flooded.output();
}

TEST_F(Conference, AGuildHouseWithoutRoomsSaysSoAndStaysAtItsPage) {
  // Deleting page 420's rooms and people leaves its conference empty.
  ASSERT_TRUE(service_.db().Exec("DELETE FROM conference_people WHERE page = '420'"));
  ASSERT_TRUE(service_.db().Exec("DELETE FROM conference_rooms WHERE page = '420'"));
  CallDriver line(service_);
  ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,420", "P 420?"));
  line.Take();
  // Choice 2 and an M420;2 jump both answer with the no-rooms line and stay at the page prompt,
  // never showing the room prompt.
  ASSERT_TRUE(line.Command("2", "P 420?"));
  EXPECT_EQ(line.Take(), "\r\nThe conference of this GuildHouse has no rooms open.\r\nP 420?");
  ASSERT_TRUE(line.Command("M420;2", "P 420?"));
  EXPECT_EQ(line.output().find("What ROOM"), std::string::npos);
}

}  // namespace
}  // namespace quillon::orviad

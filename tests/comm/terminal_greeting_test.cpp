#include <string>
#include <vector>

#include "comm/rtc_greeting.h"
#include "comm/terminal_fixture.h"
#include "comm/waits.h"

namespace quillon::comm {
namespace {

namespace scan = platform::scan;

constexpr uint8_t kScanAltH = 35;

// One entry of the listing: job number, the user ID padded to 24 columns, the private flag,
// a blank, the name.
std::string Entry(int job, const std::string& id, const std::string& name, char flag = ' ') {
  std::string idColumn = id;
  idColumn.resize(24, ' ');
  return "  " + std::to_string(job) + "  " + idColumn + flag + " " + name + "\r\n";
}

const std::string kListing =
    "/STA\r\n"
    "Job  User ID                  Name\r\n" +
    Entry(3, "A.SMITH", "Ann Smith") + Entry(7, "J.DOE", "John Doe") +
    Entry(9, "HIDDEN.ONE", "Private Person", 'P') + Entry(12, "B.JONES", "Bob Jones") +
    "Room 2: Lobby\r\n" + Entry(14, "C.LEE", "[Chip] Charles Lee") +
    Entry(15, "D.KAY", "Dana Kay") + "<5 users in room 2>\r\n";

TEST(GreetingNames, SkipsTheOwnEntryAndPrivateUsersAndTakesHandlesInTheRoom) {
  EXPECT_EQ(GreetingNames(kListing, "J.DOE"),
            (std::vector<std::string>{"Ann Smith", "Bob Jones", "Chip", "Dana Kay"}));
  // Without an address of one's own, nobody is taken for the user.
  EXPECT_EQ(GreetingNames(kListing, "").size(), 5u);
}

TEST(GreetingNames, ServiceDataOfAnyShapeIsReadSafely) {
  std::string junk = std::string(5000, 'x') + "\r\n1\r\n2 short\r\n" + std::string(3000, '\0') +
                     "\r\n" + Entry(3, "ID", "[no close") + "Room\r\n" + Entry(4, "ID2", "[]") +
                     Entry(5, "ID3", std::string(400, 'N')) + "\xFF\xFE\r\n";
  std::vector<std::string> names = GreetingNames(junk, "J.DOE");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "[no close");  // before the room line brackets are part of the name
  EXPECT_EQ(names[1], std::string(24, 'N'));
}

TEST(GreetingNames, GreetsTheFirstHundred) {
  std::string listing = "Job  User ID                  Name\r\n";
  for (int i = 1; i <= 120; ++i)
    listing += Entry(i, "U" + std::to_string(i), "P" + std::to_string(i));
  std::vector<std::string> names = GreetingNames(listing, "J.DOE");
  ASSERT_EQ(names.size(), 100u);
  EXPECT_EQ(names.front(), "P1");
  EXPECT_EQ(names.back(), "P100");
}

TEST(GreetingText, WrapsBeforeANameThatWouldPassColumn70) {
  std::vector<std::string> names;
  for (int i = 0; i < 9; ++i) names.push_back("Name" + std::to_string(i) + "xx");
  std::string text = GreetingText(names);
  // "Hello " and 8 names of 7 characters fill 6 + 7 + 7 * 9 = 76 columns: the 8th name starts
  // the next line.
  EXPECT_EQ(text,
            "Hello Name0xx, Name1xx, Name2xx, Name3xx, Name4xx, Name5xx, Name6xx, \r\n"
            "Name7xx, Name8xx\r\n");
  EXPECT_EQ(GreetingText({"Ann"}), "Hello Ann\r\n");
}

class GreetingTest : public TerminalTest {
 protected:
  // Answers "/STA" with the listing, as the conference would; the call is in the conference,
  // where the last thing received was somebody's message.
  void AnswerStatusWith(const std::string& listing) {
    fake.Then([this] { Receive("(Ann) hello all\r\n"); });
    line->OnByte = [this, listing](uint8_t byte) {
      const std::string& sent = line->Received;
      if (byte == '\r' && sent.size() >= 5 && sent.compare(sent.size() - 5, 5, "/STA\r") == 0) {
        Receive(listing);
      }
    };
  }
};

TEST_F(GreetingTest, AltHLoadsTheGreetingIntoTheInputArea) {
  Connect();
  AnswerStatusWith(kListing);
  PressScan(scan::F(6));
  PressScan(kScanAltH, 1.0);
  PressScan(scan::kEnd, 1.0);  // in the input area, once the greeting is there
  fake.Then(
      [&] { EXPECT_EQ(Row(22).substr(0, 45), "Hello Ann Smith, Bob Jones, Chip, Dana Kay   "); });
  Press(kEnter);
  RunTerminalMode();
  EXPECT_EQ(SentSinceConnect(), "/STA\rHello Ann Smith, Bob Jones, Chip, Dana Kay\r");
  // The listing was shown in the conference window above.
  EXPECT_TRUE(fake.ScreenContains("<5 users in room 2>"));
  EXPECT_FALSE(platform::dos::FileExists(kGreetingFile));
}

TEST_F(GreetingTest, AnUnfinishedListingGivesNoGreeting) {
  Connect();
  std::string unfinished = kListing.substr(0, kListing.find("<5"));
  AnswerStatusWith(unfinished);
  PressScan(scan::F(6));
  PressScan(kScanAltH, 1.0);
  Press(kEsc, 5.0);  // the user gives up waiting for the end of the listing
  fake.Then([&] {
    EXPECT_EQ(Row(22), std::string(79, ' ') + Row(22).substr(79));
    EXPECT_FALSE(terminal.GreetingReady);
  });
  RunTerminalMode(1.0);
  EXPECT_FALSE(terminal.GreetingReady);
}

TEST_F(GreetingTest, GreetsTheRoomOfTheServicesConference) {
  settings::Config.MailAddress = "HRQ93861";  // the service lists members by their user ID
  Connect();
  ASSERT_TRUE(GoToPage("310;2"));
  ASSERT_TRUE(LineStartsWith("What ROOM "));
  session.MailWaiting = false;  // read another time
  fake.TypeText("1\r");
  PressScan(scan::F(6), 1.0);
  PressScan(kScanAltH, 1.0);
  // The listing takes some seconds at 1200 bps; the greeting is then in the input area.
  PressScan(scan::kEnd, 20.0);
  Press(kEnter);
  RunTerminalMode(1.0);
  // Everybody in the room but the user and the private participant, by their handles.
  EXPECT_EQ(SentAfter("/STA\r"), "/STA\rHello Vega, Dobson\r");
}

}  // namespace
}  // namespace quillon::comm

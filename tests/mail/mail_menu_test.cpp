// The Mail menu on the video buffer, its keys, and its on-line actions against the in-process
// orviad: the mail read from the menu with its file, the letters written off line delivered.
#include "mail/mail_menu.h"

#include "core/call_options.h"
#include "mail/mail_online_fixture.h"
#include "mail/reader_bases.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "settings/config_record.h"
#include "settings/program_state.h"
#include "ui/screen.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;
namespace scan = platform::scan;
using comm::session;

// Built into a key with platform::KeyForChar, so tests press Escape the same way as a typed
// character.
constexpr uint8_t kEsc = 27;

// Tests queue keys and fake.Then callbacks before calling MailMenu; the callbacks inspect the
// screen between keys, and MailMenu returns once the queued keys make it leave.
class MailMenuTest : public MailOnlineTest {
 protected:
  // The menu's row that holds text, or 0.
  int RowWith(const std::string& text) {
    // Scans every screen row from the top, so if the text appears twice the upper row is returned.
    for (int row = 1; row <= 25; ++row) {
      if (Row(row).find(text) != std::string::npos) return row;
    }
    return 0;
  }
  // The delay is in virtual time; it gives an on-line action started by an earlier key time to
  // finish before Escape arrives.
  void Esc(double after = 0) { fake.PressKey(platform::KeyForChar(kEsc), after); }
};

// The Then callback runs while the menu is drawn and before the single Escape leaves it, so rows
// and marks hold the menu's own screen.
TEST_F(MailMenuTest, TheMenuShowsItsOptionsAndTheMarksOfWhatWaits) {
  settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(settings::kMailEntry);
  entry.ActivityFlags[settings::kOutgoingFlag] = true;  // letters to send
  std::vector<std::string> rows;
  std::vector<uint8_t> marks;
  fake.Then([&] {
    // Rows 3 to 24 cut to 39 columns, the box's width: the top border is 2 + 11 (" Mail menu ") +
    // 25 + 1 = 39 characters.
    for (int row = 3; row <= 24; ++row) rows.push_back(Row(row).substr(0, 39));
    for (const char* option : {"Download all", "Send mail", "Read and reply"})
      marks.push_back(static_cast<uint8_t>(Row(RowWith(option))[2]));
  });
  Esc();
  MailMenu();

  const std::vector<std::string> expected = {
      "\xDA\xC4 Mail menu " + std::string(25, '\xC4') + "\xBF",
      "\xB3" + std::string(37, ' ') + "\xB3",
      "\xB3 On-line operations:" + std::string(17, ' ') + "\xB3",
  };
  // The loop always pushes 22 rows, so this fails only if the callback never ran.
  ASSERT_GE(rows.size(), 22u);
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(rows[k], expected[k]) << k;
  std::string all;
  for (const std::string& row : rows) all += row + "\n";
  // The joined text is searched, so each option line must be present but their row order is not
  // checked.
  for (const char* line :
       {"   A Download all new mail", " \xAF O Send mail", "   G Go online at page 200",
        " Off-line operations:", "   R Read and reply to mail", "   W Write mail",
        "   E Edit/delete mail", " Navigation:", "     \x1B Go to last GuildHouse",
        "     \x1A Go to first GuildHouse", "    F3 Go to Miscellaneous options",
        "    F4 Go to Terminal menu", "   Esc Return to Main menu"}) {
    EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
  }
  // rows[21] is screen row 24, the bottom border, with the same 39-character width as the top.
  EXPECT_EQ(rows[21],
            "\xC0\xC4"
            "Command [ ]" +
                std::string(25, '\xC4') + "\xD9");
  // Letters wait to be sent; no new mail is unread.
  EXPECT_EQ(marks, (std::vector<uint8_t>{' ', 0xAF, ' '}));
  EXPECT_EQ(ui::state.HelpTopic, "OV Mail menu");
}

// Left wraps to the last GuildHouse (3 of 3), right to the first; with no GuildHouses left does
// nothing, so the case also needs Escape to leave.
TEST_F(MailMenuTest, NavigationKeysLeaveForTheirMenus) {
  const struct {
    const char* name;
    int guildHouses;
    uint8_t scanCode;
    int code;
  } cases[] = {
      {"left: the last GuildHouse", 3, scan::kLeft, 3},
      {"right: the first GuildHouse", 3, scan::kRight, 1},
      {"F3", 0, scan::F(3), settings::kToMiscOptionsMenu},
      {"F4", 0, scan::F(4), settings::kToTerminalMenu},
      {"left without GuildHouses, then Esc", 0, scan::kLeft, settings::kToMainMenu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings::GuildHouses.GuildHouseCount = c.guildHouses;
    fake.PressScan(c.scanCode);
    if (c.code == settings::kToMainMenu) {
      // An unknown letter must be ignored as well, or the menu would not still be waiting for the
      // Escape.
      fake.TypeText("x");  // ignored as well
      Esc();
    }
    MailMenu();
    EXPECT_EQ(settings::state.NavigationCode, c.code);
    EXPECT_EQ(settings::state.CurrentGuildHouse, settings::kMailEntry);
    // No leftover key shows the menu read exactly the keys of its case, so the next case starts
    // with an empty queue.
    EXPECT_FALSE(fake.KeyWaiting());
  }
}

TEST_F(MailMenuTest, RReadsTheLettersAndClearsTheMark) {
  ExpectedBase files = Expected(kMailBase);
  ASSERT_EQ(dos::WriteWholeFile("MAIL.MSG", files.message), dos::kOk);
  ASSERT_EQ(dos::WriteWholeFile("MAIL.KEY", files.index), dos::kOk);
  settings::GuildHouses.Entry(settings::kMailEntry).ActivityFlags[settings::kNewMessagesFlag] =
      true;
  bool shown = false;
  fake.TypeText("r");
  fake.Then([&] { shown = fake.ScreenContains("The lenses came today."); });
  Esc();  // the reader
  // Runs after the reader's Escape, on the redrawn menu, before the second Escape leaves the menu.
  fake.Then([&] { EXPECT_EQ(static_cast<uint8_t>(Row(RowWith("Read and reply"))[2]), ' '); });
  Esc();
  MailMenu();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(
      settings::GuildHouses.Entry(settings::kMailEntry).ActivityFlags[settings::kNewMessagesFlag]);
}

// The download calls, logs on, reads the mail at log-off and hangs up; the Escape leaves the menu
// afterwards, so the code is the Main menu one.
TEST_F(MailMenuTest, DownloadAllNewMailCallsReadsAtLogOffAndHangsUp) {
  const std::string content = AttachedFile();
  fake.TypeText("a");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Download all new mail")); }, 200);
  Esc();
  MailMenu();

  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  EXPECT_FALSE(comm::CarrierDetect());
  EXPECT_EQ(MailHeaders().size(), 3u);
  ExpectReceived("UARTNOTE.TXT", content);
  EXPECT_TRUE(
      settings::GuildHouses.Entry(settings::kMailEntry).ActivityFlags[settings::kNewMessagesFlag]);
  EXPECT_EQ(UnreadLetters(), 0);
}

TEST_F(MailMenuTest, ALetterWrittenOffLineReachesTheServiceOnTheNextCall) {
  fake.TypeText("w");
  // The form's fields are filled by lines ended with a carriage return before the text is typed.
  fake.TypeText("T.MEMBER\r\rMenu letter\r\r");
  fake.TypeText("Written off line.");
  fake.TypeText("\x13");  // Ctrl-S keeps it
  // Once the letter is kept in MAIL.REP, the Send mail option carries the waiting mark.
  fake.Then([&] { EXPECT_EQ(static_cast<uint8_t>(Row(RowWith("Send mail"))[2]), 0xAF); });
  fake.TypeText("o");
  Esc(300);
  MailMenu();

  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  EXPECT_FALSE(comm::CarrierDetect());
  orviad::Statement letter = service->db().Prepare(
      "SELECT body FROM mail_letters WHERE sender = 'J.DOE' AND subject = 'Menu letter'");
  ASSERT_TRUE(letter.Step());
  EXPECT_NE(letter.Text(0).find("Written off line."), std::string::npos) << letter.Text(0);
  // Everything sent, so the reply file is gone and the outgoing mark is cleared.
  EXPECT_FALSE(dos::FileExists("MAIL.REP"));
  EXPECT_FALSE(
      settings::GuildHouses.Entry(settings::kMailEntry).ActivityFlags[settings::kOutgoingFlag]);
}

TEST_F(MailMenuTest, ALetterDownloadedReadAndAnsweredFromTheMenuReachesTheService) {
  bool downloaded = false, shown = false;
  fake.TypeText("a");
  // The 200-unit delay lets the download finish before the screen is checked.
  fake.Then([&] { downloaded = fake.ScreenContains("Read and reply"); }, 200);
  fake.TypeText("r");
  fake.Then([&] { shown = fake.ScreenContains("Welcome to Orvia!"); });
  fake.TypeText("r");  // the reply form starts in the text
  fake.TypeText("Thank you for the welcome.");
  fake.Then([] {});
  Esc();  // keeps the reply
  fake.Then([] {});
  Esc();  // the reader
  fake.Then([&] { EXPECT_EQ(static_cast<uint8_t>(Row(RowWith("Send mail"))[2]), 0xAF); });
  fake.TypeText("o");
  Esc(300);
  MailMenu();

  EXPECT_TRUE(downloaded);
  EXPECT_TRUE(shown);
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  EXPECT_FALSE(comm::CarrierDetect());
  orviad::Statement reply = service->db().Prepare(
      "SELECT l.body, c.address FROM mail_letters l JOIN mail_copies c ON c.item = l.item "
      "WHERE l.sender = 'J.DOE' AND l.subject = 'Re: Welcome to OV Mail'");
  ASSERT_TRUE(reply.Step());
  EXPECT_NE(reply.Text(0).find("Thank you for the welcome."), std::string::npos) << reply.Text(0);
  EXPECT_EQ(reply.Text(1), "ORVIA.HELP");
  // A second row would mean the reply was copied to more than one address.
  EXPECT_FALSE(reply.Step());  // one addressee
  EXPECT_FALSE(dos::FileExists("MAIL.REP"));
}

TEST_F(MailMenuTest, ADownloadWhoseCallFailsLeavesForTerminalMode) {
  const struct {
    const char* name;
    bool wrongPassword;
    const char* dropAt;
  } cases[] = {
      {"the log-on refused", true, ""},
      {"the line dropped while the mail is read", false, orviad::drop::kMail},
  };
  // Kept so the second case logs on with the real password after the first case changes it.
  const std::string password = settings::Config.Password;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    orviad::CallOptions options;
    options.dropAt = c.dropAt;
    // Each case answers the call with its own options, so the drop applies only to that case.
    Answer(options);
    settings::Config.Password = c.wrongPassword ? "WRONG" : password;
    fake.TypeText("a");
    Esc(600);  // any message box about the failure
    MailMenu();
    EXPECT_EQ(settings::state.NavigationCode, settings::kToTerminalMode);
    EXPECT_FALSE(comm::CarrierDetect());
    while (fake.KeyWaiting()) fake.ConsumeKey();
  }
}

TEST_F(MailMenuTest, WAfterReadingALetterStartsANewLetterWithoutQuotingIt) {
  ExpectedBase files = Expected(kMailBase);
  ASSERT_EQ(dos::WriteWholeFile("MAIL.MSG", files.message), dos::kOk);
  ASSERT_EQ(dos::WriteWholeFile("MAIL.KEY", files.index), dos::kOk);
  // quoted starts true so the test fails if the callback never ran.
  bool read = false, quoted = true;
  fake.TypeText("r");
  fake.Then([&] { read = fake.ScreenContains("The lenses came today."); });
  Esc();  // the reader
  fake.TypeText("w");
  fake.Then([&] {
    // A nonzero CurrentMessageStart would mean the new letter is tied to the letter just read.
    quoted = fake.ScreenContains("The lenses came today.") || state.CurrentMessageStart != 0;
  });
  fake.TypeText("\x01y");  // Ctrl-A abandons the new letter
  Esc();
  MailMenu();
  EXPECT_TRUE(read);
  EXPECT_FALSE(quoted);
  EXPECT_FALSE(dos::FileExists("MAIL.REP"));
}

// No Escape is queued: the menu leaves by itself for terminal mode with the call still up at page
// 200.
TEST_F(MailMenuTest, GoOnlineLeavesTheCallAtTheMailPageInTerminalMode) {
  fake.TypeText("g");
  MailMenu();
  EXPECT_EQ(settings::state.NavigationCode, settings::kToTerminalMode);
  EXPECT_TRUE(comm::CarrierDetect());
  EXPECT_TRUE(comm::LineStartsWith("P 200"));
}

}  // namespace
}  // namespace quillon::mail

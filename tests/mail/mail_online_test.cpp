// Reading the waiting mail on line, on virtual time against the in-process orviad: the letters
// captured into the mail message base, the attached files fetched from the file queue under a
// safe local name, the mail left unread on the service when the call is lost.
#include "mail/mail_online.h"

#include "comm/terminal_mode.h"
#include "comm/terminal_state.h"
#include "mail/mail_online_fixture.h"
#include "mail/mail_state.h"
#include "platform/key_decoder.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;
using comm::session;

TEST_F(MailOnlineTest, WaitingMailIsReadAtLogOffWithItsFileBeforeBye) {
  const std::string content = AttachedFile();
  ASSERT_FALSE(content.empty());
  ASSERT_TRUE(comm::LogOn());
  ASSERT_TRUE(session.MailWaiting);
  ASSERT_TRUE(comm::LogOff());

  std::vector<std::string> headers = MailHeaders();
  ASSERT_EQ(headers.size(), 3u);
  for (const std::string& header : headers) EXPECT_TRUE(header.starts_with("Item ")) << header;
  std::string text = FileText("MAIL.MSG");
  EXPECT_NE(text.find("Sub: Welcome to OV Mail\r\n"), std::string::npos);
  EXPECT_NE(text.find("Sub: UART notes\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Lunch on Friday"), std::string::npos);  // read before
  EXPECT_TRUE(
      settings::GuildHouses.Entry(settings::kMailEntry).ActivityFlags[settings::kNewMessagesFlag]);
  EXPECT_FALSE(session.MailWaiting);

  ExpectReceived("UARTNOTE.TXT", content);
  EXPECT_EQ(UnreadLetters(), 0);
  EXPECT_EQ(QueuedFiles(), 0);
  EXPECT_TRUE(state.FileLetters.empty());
  std::string sent = SentAfter("READ\r");
  EXPECT_NE(sent.find("12\r"), std::string::npos) << sent;
  EXPECT_NE(sent.find("N\rBYE\r"), std::string::npos) << sent;
  EXPECT_FALSE(comm::CarrierDetect());
}

TEST_F(MailOnlineTest, AHostileFileNameStaysHereAndNeverReplacesAFile) {
  const std::string content = AttachedFile();
  RenameAttachedFile("C:..\\UA.TXT");  // the listing shows 12 characters of a name
  ASSERT_EQ(dos::WriteWholeFile("UA.TXT", "mine"), dos::kOk);
  ASSERT_TRUE(comm::LogOn());
  ReadMailOnline();

  EXPECT_EQ(FileText("UA.TXT"), "mine");
  ExpectReceived("UA000002.TXT", content);
  EXPECT_EQ(QueuedFiles(), 0);
  EXPECT_FALSE(session.Aborted);
  EXPECT_TRUE(comm::LineStartsWith("P 200"));
}

TEST_F(MailOnlineTest, AFileNamedAfterADeviceIsLeftInTheQueue) {
  RenameAttachedFile("PRN");
  ASSERT_TRUE(comm::LogOn());
  ReadMailOnline();

  EXPECT_EQ(QueuedFiles(), 1);
  EXPECT_NE(SentAfter("Q\r"), "");
  EXPECT_NE(Row(25).find("Unusable file name"), std::string::npos) << Row(25);
  EXPECT_FALSE(session.Aborted);
  EXPECT_TRUE(comm::LineStartsWith("P 200"));
  EXPECT_EQ(MailHeaders().size(), 3u);
}

TEST_F(MailOnlineTest, ACallLostDuringTheReadingLeavesAWholeBaseAndTheMailUnread) {
  orviad::CallOptions options;
  options.dropAt = orviad::drop::kMail;
  Answer(options);
  ASSERT_TRUE(comm::LogOn());
  ReadMailOnline();

  EXPECT_FALSE(comm::CarrierDetect());
  MailHeaders();  // the base agrees with its index
  EXPECT_EQ(UnreadLetters(), 3);
  EXPECT_EQ(QueuedFiles(), 1);
  EXPECT_FALSE(dos::FileExists("UARTNOTE.TXT"));
}

TEST_F(MailOnlineTest, TerminalModeReadsTheAnnouncedMailFirst) {
  comm::InitialiseTerminal();
  ASSERT_TRUE(comm::LogOn());
  ASSERT_TRUE(session.MailWaiting);
  fake.PressKey(platform::KeyForChar(27), 60);
  comm::TerminalMode();

  EXPECT_EQ(MailHeaders().size(), 3u);
  EXPECT_FALSE(session.MailWaiting);
  EXPECT_TRUE(comm::CarrierDetect());
}

}  // namespace
}  // namespace quillon::mail

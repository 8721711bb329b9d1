// Letters written off line delivered to the in-process orviad on virtual time: a new letter, a
// reply, a forward and a letter with a file, as the service stores them; the archive of what
// was sent; a letter whose file did not go through stays waiting.
#include "mail/mail_sending.h"

#include <cstdio>

#include "mail/mail_online_fixture.h"
#include "mail/outgoing_file.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;
using comm::session;

class MailSendingTest : public MailOnlineTest {
 protected:
  void Add(OutgoingItem item, const std::string& text) {
    item.isMail = true;
    int64_t position = 0;
    ASSERT_EQ(AppendItem(item, text, "MAIL.REP", position), AppendResult::Appended);
  }
  // The demo member's letter with this subject, as an item number.
  std::string ItemNumber(const std::string& subject) {
    orviad::Statement query =
        service->db().Prepare("SELECT item FROM mail_letters WHERE subject = ?");
    query.Bind(1, subject);
    if (!query.Step()) return {};
    char number[16];
    std::snprintf(number, sizeof number, "%07lld", static_cast<long long>(query.Int(0)));
    return number;
  }
  // The body the service keeps of the letter with this subject.
  std::string StoredBody(const std::string& subject) {
    orviad::Statement query =
        service->db().Prepare("SELECT body FROM mail_letters WHERE subject = ?");
    query.Bind(1, subject);
    return query.Step() ? query.Text(0) : std::string();
  }
  // What the service keeps of the letter with this subject sent by the member: its body, its
  // file's name and bytes, its addressees ("T.MEMBER" or "cc A.WHITCOMBE").
  struct Letter {
    std::string body, fileName, file;
    std::vector<std::string> addressees;
  };
  Letter Sent(const std::string& subject) {
    Letter letter;
    orviad::Statement query = service->db().Prepare(
        "SELECT item, body, file_name, file FROM mail_letters WHERE sender = 'J.DOE' AND "
        "subject = ?");
    query.Bind(1, subject);
    if (!query.Step()) return letter;
    letter.body = query.Text(1);
    letter.fileName = query.Text(2);
    letter.file = query.Blob(3);
    orviad::Statement copies = service->db().Prepare(
        "SELECT address, is_cc FROM mail_copies WHERE item = ? ORDER BY rowid");
    copies.Bind(1, query.Int(0));
    while (copies.Step())
      letter.addressees.push_back((copies.Int(1) != 0 ? "cc " : "") + copies.Text(0));
    return letter;
  }
};

TEST_F(MailSendingTest, EveryKindOfLetterReachesTheServiceAsWritten) {
  const std::string notes = "Collimation notes\r\n" + std::string(300, 'n') + "\r\n";
  ASSERT_EQ(dos::WriteWholeFile("NOTES.TXT", notes), dos::kOk);
  settings::GuildHouses.Entry(settings::kMailEntry).Name = "OV Mail";

  OutgoingItem letter;
  letter.toAddress = "T.MEMBER";
  letter.ccList = "A.WHITCOMBE";
  letter.subject = "Star party";
  Add(letter, "Clear skies tonight.\r\n\x14\r\nBring the red torch.\r\n");

  OutgoingItem reply;
  reply.itemNumber = ItemNumber("UART notes");
  reply.toAddress = reply.firstTo = "M.PENHALE";
  reply.subject = reply.firstSubject = "Re: UART notes";
  Add(reply, "Thanks for the notes.\r\n");

  OutgoingItem forward;
  forward.isForward = true;
  forward.itemNumber = ItemNumber("Black Krim seeds");
  forward.toAddress = "T.MEMBER";
  Add(forward, "");

  OutgoingItem withFile;
  withFile.fileName = "NOTES.TXT";
  withFile.subject = "NOTES.TXT";
  withFile.toAddress = "T.MEMBER";
  Add(withFile, "Here are my notes.\r\n");
  settings::GuildHouses.Entry(settings::kMailEntry).ActivityFlags[settings::kOutgoingFlag] = true;

  SendMail();

  EXPECT_FALSE(session.Aborted);
  Letter sent = Sent("Star party");
  EXPECT_EQ(sent.addressees, (std::vector<std::string>{"T.MEMBER", "cc A.WHITCOMBE"}));
  // The paragraph mark went out as a blank before the paragraph's first line.
  EXPECT_EQ(sent.body, "Clear skies tonight.\n Bring the red torch.");

  sent = Sent("Re: UART notes");
  EXPECT_EQ(sent.addressees, (std::vector<std::string>{"M.PENHALE"}));
  EXPECT_EQ(sent.body, "Thanks for the notes.");
  EXPECT_NE(SentAfter("REPLY " + reply.itemNumber + "\r"), "");

  sent = Sent("Fwd: Black Krim seeds");
  EXPECT_EQ(sent.addressees, (std::vector<std::string>{"T.MEMBER"}));
  EXPECT_EQ(sent.body, "Forwarded by J.DOE: item " + forward.itemNumber +
                           " of 911208 from A.WHITCOMBE (Ada Whitcombe).\n\n" +
                           StoredBody("Black Krim seeds"));
  EXPECT_NE(SentAfter("FORWARD " + forward.itemNumber + " T.MEMBER\r"), "");

  sent = Sent("NOTES.TXT");
  EXPECT_EQ(sent.addressees, (std::vector<std::string>{"T.MEMBER"}));
  EXPECT_EQ(sent.fileName, "NOTES.TXT");
  EXPECT_EQ(sent.file.substr(0, notes.size()), notes);
  EXPECT_EQ(sent.body, "Here are my notes.");

  // Everything went: the file is gone, the mark with it; the archive holds the letters but not
  // the forward.
  EXPECT_FALSE(dos::FileExists("MAIL.REP"));
  EXPECT_FALSE(
      settings::GuildHouses.Entry(settings::kMailEntry).ActivityFlags[settings::kOutgoingFlag]);
  std::string archive = FileText("OUTPUT.TXT");
  EXPECT_TRUE(archive.starts_with(
      "----------\r\nOV Mail\r\nTo: T.MEMBER\r\nCC: A.WHITCOMBE\r\nSub: Star party\r\n\r\n"
      "Clear skies tonight.\r\n"))
      << archive;
  EXPECT_EQ(archive.find("Black Krim"), std::string::npos);
  EXPECT_NE(archive.find("Sub: NOTES.TXT\r\n\r\nHere are my notes.\r\n"), std::string::npos);
  EXPECT_TRUE(comm::LineStartsWith("P "));  // the mail commands were left
}

TEST_F(MailSendingTest, ChangedRepliesGoOutAsNewLetters) {
  OutgoingItem reply;
  reply.itemNumber = ItemNumber("UART notes");
  reply.toAddress = reply.firstTo = "M.PENHALE";
  reply.subject = reply.firstSubject = "Re: UART notes";
  reply.ccList = "T.MEMBER";
  Add(reply, "With a copy.\r\n");

  SendMail();

  EXPECT_EQ(SentAfter("REPLY"), "");
  EXPECT_EQ(Sent("Re: UART notes").addressees,
            (std::vector<std::string>{"M.PENHALE", "cc T.MEMBER"}));
}

// A letter whose "*S" went out but whose answer was lost stays, marked in doubt. The next call
// sends it again only when the user says so; with nobody at the keyboard it is kept, and the
// letters after it wait too.
TEST_F(MailSendingTest, ALetterWhoseAnswerWasLostIsNotSimplySentAgain) {
  OutgoingItem letter;
  letter.toAddress = "T.MEMBER";
  letter.subject = "Only once";
  Add(letter, "Is this here twice?\r\n");
  line->OnByte = [this](uint8_t) {
    if (line->Received.ends_with("*S\r") && line->DropAt == platform::kForever) {
      line->SilentFrom = line->DropAt = fake.Now();
    }
  };
  SendMail();
  OutgoingChain chain;
  ASSERT_EQ(LoadOutgoingChain("MAIL.REP", chain), dos::kOk);
  ASSERT_EQ(chain.items.size(), 1u);
  EXPECT_TRUE(chain.items[0].record.inDoubt);
  EXPECT_EQ(Sent("Only once").body, "Is this here twice?");

  line->OnByte = nullptr;
  line->SilentFrom = line->DropAt = platform::kForever;
  comm::HangUp();
  // Nobody at the keyboard: kept, nothing sent.
  fake.SetUnattended(true);
  const std::string waiting = FileText("MAIL.REP");
  const int failedBefore = session.FailedSteps;
  line->Received.clear();
  SendMail();
  EXPECT_EQ(FileText("MAIL.REP"), waiting);
  EXPECT_EQ(session.FailedSteps - failedBefore, 1);
  EXPECT_EQ(SentAfter("ENTER"), "");
  // The user says it reached Orvia: it is done, and not sent.
  fake.SetUnattended(false);
  fake.TypeText("N");
  SendMail();
  EXPECT_FALSE(dos::FileExists("MAIL.REP"));
  EXPECT_EQ(SentAfter("ENTER"), "");
}

TEST_F(MailSendingTest, ALetterWhoseFileDidNotGoThroughStaysWaiting) {
  ASSERT_EQ(dos::WriteWholeFile("NOTES.TXT", std::string(1000, 'n')), dos::kOk);
  orviad::CallOptions options;
  options.dropAt = orviad::drop::kUpload;
  Answer(options);
  OutgoingItem withFile;
  withFile.fileName = "NOTES.TXT";
  withFile.subject = "NOTES.TXT";
  withFile.toAddress = "T.MEMBER";
  Add(withFile, "Here are my notes.\r\n");
  OutgoingItem after;
  after.toAddress = "T.MEMBER";
  after.subject = "Later";
  Add(after, "Text.\r\n");

  SendMail();

  EXPECT_EQ(Sent("NOTES.TXT").fileName, "");
  EXPECT_EQ(Sent("Later").body, "");
  std::vector<bool> active;
  OutgoingChain chain;
  ASSERT_EQ(LoadOutgoingChain("MAIL.REP", chain), dos::kOk);
  for (const ChainItem& item : chain.items) active.push_back(item.record.active);
  EXPECT_EQ(active, (std::vector<bool>{true, true}));
  EXPECT_TRUE(
      settings::GuildHouses.Entry(settings::kMailEntry).ActivityFlags[settings::kOutgoingFlag]);
}

}  // namespace
}  // namespace quillon::mail

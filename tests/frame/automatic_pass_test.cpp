// The automatic passes on virtual time against the in-process orviad, over three GuildHouses
// with different option letters: the order of the work in one call, what the service received
// and the work files made; aborts, a lost carrier, a pending step that failed, a log-on script.
#include "frame/automatic_pass.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/topic_marks_file.h"
#include "comm/log_on.h"
#include "core/board_store.h"
#include "core/mail_store.h"
#include "frame/main_menu.h"
#include "frame/pass_summary.h"
#include "library/file_mark_files.h"
#include "library/library_state.h"
#include "mail/mail_online.h"
#include "mail/mail_state.h"
#include "mail/outgoing_file.h"
#include "mail/outgoing_items.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "script/script_fixture.h"

namespace quillon::frame {
namespace {

namespace dos = platform::dos;
using comm::session;

struct House {
  const char* base;
  const char* page;
  const char* name;
};
// The demo world's GuildHouses; Kitchen Garden has no library.
constexpr House kAstro = {"ASTRO", "310", "Amateur Astronomy"};
constexpr House kGarden = {"GARDEN", "420", "Kitchen Garden"};
constexpr House kPcProg = {"PCPROG", "615", "PC Programmers"};

class AutomaticPassTest : public script::OnlineScriptTest {
 protected:
  void SetUp() override {
    script::OnlineScriptTest::SetUp();
    mail::InitialiseMail();
    mail::InstallMailHooks();
    board::InitialiseBoard();
    library::InitialiseLibrary();
    ui::state.ActivityFlag = [](int flag) {
      return settings::CurrentEntry().ActivityFlags[static_cast<size_t>(flag)];
    };
    Configure({{kAstro, "A"}, {kGarden, "CD"}, {kPcProg, "DC"}});
    script::passHooks = {RunAutomaticPassOne, RunAutomaticPassTwo};
  }
  void TearDown() override {
    script::passHooks = {};
    mail::InitialiseMail();
    board::InitialiseBoard();
    library::InitialiseLibrary();
    script::OnlineScriptTest::TearDown();
  }

  void Configure(const std::vector<std::pair<House, std::string>>& houses) {
    settings::GuildHouses.GuildHouseCount = static_cast<int>(houses.size());
    for (size_t i = 0; i < houses.size(); ++i) {
      settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(static_cast<int>(i + 1));
      entry.WorkFileBase = houses[i].first.base;
      entry.Page = houses[i].first.page;
      entry.Name = houses[i].first.name;
      entry.PassOneOptions = houses[i].second;
    }
  }
  void AddItem(mail::OutgoingItem item, const std::string& text, const std::string& file) {
    int64_t position = 0;
    ASSERT_EQ(mail::AppendItem(item, text, file, position), mail::AppendResult::Appended);
  }
  // A letter in MAIL.REP, a reply in PCPROG.REP, a file marked in ASTRO's library.
  void PrepareWork() {
    mail::OutgoingItem letter;
    letter.isMail = true;
    letter.toAddress = "A.WHITCOMBE";
    letter.subject = "Clear skies";
    AddItem(letter, "\x14\r\nSee you at the star party.\r\n", "MAIL.REP");
    mail::OutgoingItem reply;
    reply.category = 1;
    reply.topic = 1;
    AddItem(reply, "\x14\r\nUse the BIOS only for the setup.\r\n", "PCPROG.REP");
    MarkFile("ASTRO", "MOONCALC.ZIP");
  }
  void MarkFile(const std::string& base, const std::string& name) {
    library::FileRecord record;
    record.NAME = name;
    const std::string fms = library::EncodeMarkText("DOWNLOAD " + name);
    ASSERT_EQ(dos::WriteWholeFile(base + ".FMK", library::EncodeFileMark({-1, 0})), dos::kOk);
    ASSERT_EQ(dos::WriteWholeFile(base + ".FMS", fms), dos::kOk);
    ASSERT_EQ(dos::WriteWholeFile(base + ".FFM", library::EncodeFileRecord(record)), dos::kOk);
    for (int i = 1; i <= settings::GuildHouses.GuildHouseCount; ++i) {
      settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(i);
      if (entry.WorkFileBase != base) continue;
      entry.FileMarkOrigin = library::kFreeFormOrigin;
      entry.ActivityFlags[settings::kFilesMarkedFlag] = true;
    }
  }
  // The active flags of an outgoing-items file's items (empty when it is gone).
  std::vector<bool> Active(const std::string& file) {
    mail::OutgoingChain chain;
    mail::LoadOutgoingChain(file, chain);
    std::vector<bool> flags;
    for (const mail::ChainItem& item : chain.items) flags.push_back(item.record.active);
    return flags;
  }
  // What the program sent, one command per CR.
  std::vector<std::string> Commands() {
    std::vector<std::string> commands;
    const std::string& sent = line->Received;
    for (size_t start = 0, end; (end = sent.find('\r', start)) != std::string::npos;
         start = end + 1) {
      commands.push_back(sent.substr(start, end - start));
    }
    return commands;
  }
  // The commands that show the work's order: the log-on line's page, letters entered, page
  // moves, board listings, replies and checks, the file named for a download, the waiting mail
  // read, the log-off.
  std::vector<std::string> Milestones() {
    std::vector<std::string> picked;
    for (const std::string& command : Commands()) {
      if (command.find("HRQ93861,") != std::string::npos) {
        picked.push_back("logon" + command.substr(command.rfind(',')));
        continue;
      }
      for (const char* word : {"ENTER", "M", "BRO", "REP", "NEW ALL", "READ", "BYE"}) {
        if (command.starts_with(word)) {
          picked.push_back(command);
          break;
        }
      }
    }
    return picked;
  }
  bool SentCommand(const std::string& command) {
    std::vector<std::string> commands = Commands();
    return std::find(commands.begin(), commands.end(), command) != commands.end();
  }
  bool SentLetter(const std::string& subject) {
    orviad::Statement query = service->db().Prepare(
        "SELECT COUNT(*) FROM mail_letters WHERE sender = 'J.DOE' AND subject = ?");
    query.Bind(1, subject);
    return query.Step() && query.Int(0) == 1;
  }
  std::string LastReply() {
    auto message = orviad::Board(service->db(), "615", "HRQ93861").LastMessage(1, 1);
    return message ? message->body : std::string();
  }
};

// One pass over a configuration: the commands in order, the files it leaves, the summary.
struct PassCase {
  const char* name;
  int pass;
  std::vector<std::pair<House, std::string>> houses;
  std::vector<std::string> milestones;
  std::vector<std::string> made;     // files there after the pass
  std::vector<std::string> notMade;  // files never made, or gone once their items went out
  std::vector<std::string> summary;
};

void PrintTo(const PassCase& c, std::ostream* os) {
  *os << c.name;
}

class PassCaseTest : public AutomaticPassTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassCaseTest, TheWorkGoesInOrderInOneCallAndEndsLoggedOff) {
  const PassCase& c = GetParam();
  Configure(c.houses);
  PrepareWork();
  settings::state.CurrentGuildHouse = settings::kMailEntry;
  c.pass == 1 ? RunAutomaticPassOne() : RunAutomaticPassTwo();
  ASSERT_FALSE(session.Aborted);
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  EXPECT_EQ(settings::state.CurrentGuildHouse, settings::kMailEntry);
  EXPECT_EQ(line->DialTimes.size(), 1u);
  EXPECT_FALSE(comm::CarrierDetect());
  EXPECT_EQ(Milestones(), c.milestones);
  for (const std::string& file : c.made) EXPECT_TRUE(dos::FileExists(file)) << file;
  for (const std::string& file : c.notMade) EXPECT_FALSE(dos::FileExists(file)) << file;
  EXPECT_TRUE(SentLetter("Clear skies"));
  EXPECT_EQ(LastReply() == "Use the BIOS only for the setup.", !c.houses.empty());
  EXPECT_TRUE(dos::FileExists("MAIL.MSG"));  // the waiting mail, read at the log-off
  EXPECT_EQ(FileText("BILLING.TXT").size(), 86u);
  EXPECT_EQ(LastPassSummary(), c.summary);
}

// The waiting mail read at the log-off, and its attached file fetched from the mail page.
const std::vector<std::string> kWaitingMail = {"READ", "M200", "BYE"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Passes, PassCaseTest,
    ::testing::Values(
        // "A" downloads, 420 gets no library check, "DC" checks the board before the library.
        PassCase{"PassOne",
                 1,
                 {{kAstro, "A"}, {kGarden, "CD"}, {kPcProg, "DC"}},
                 Join({"logon,200;9", "ENTER", "M310;1", "BRO NOR", "M311;6", "MOONCALC.ZIP",
                       "M420;1", "NEW ALL", "M615;1", "REP 1", "NEW ALL", "M616;2"},
                      kWaitingMail),
                 {"ASTRO.MSG", "MOONCALC.ZIP", "GARDEN.TMK", "PCPROG.TMK", "PCPROG.DBF"},
                 {"MAIL.REP", "PCPROG.REP", "ASTRO.TMK", "ASTRO.DBF", "GARDEN.DBF"},
                 {"OV Mail: 1 letter sent, 3 letters received",
                  "Amateur Astronomy: 90 new messages, 0 items sent, 1 file downloaded",
                  "Kitchen Garden: 0 new messages, 0 items sent, 0 files downloaded",
                  "PC Programmers: 1 new message, 1 item sent, 0 files downloaded"}},
        // Only what is waiting: no listing, no check.
        PassCase{"PassTwo",
                 2,
                 {{kAstro, "A"}, {kGarden, "CD"}, {kPcProg, "DC"}},
                 Join({"logon,200;9", "ENTER", "M311;6", "MOONCALC.ZIP", "M615;1", "REP 1"},
                      kWaitingMail),
                 {"MOONCALC.ZIP"},
                 {"MAIL.REP", "PCPROG.REP", "ASTRO.MSG", "GARDEN.TMK", "PCPROG.TMK", "PCPROG.DBF"},
                 {"OV Mail: 1 letter sent, 3 letters received",
                  "Amateur Astronomy: 0 new messages, 0 items sent, 1 file downloaded",
                  "Kitchen Garden: 0 new messages, 0 items sent, 0 files downloaded",
                  "PC Programmers: 1 new message, 1 item sent, 0 files downloaded"}},
        // Without GuildHouses a pass sends the mail and logs off.
        PassCase{"NoGuildHouse",
                 1,
                 {},
                 {"logon,200;9", "ENTER", "READ", "BYE"},
                 {},
                 {"MAIL.REP", "MOONCALC.ZIP"},
                 {"OV Mail: 1 letter sent, 3 letters received"}}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return info.param.name; });

TEST_F(AutomaticPassTest, EscInTheSecondGuildHouseLeavesTheThirdAndTheCallUpInTerminalMode) {
  PrepareWork();
  line->OnByte = [this](uint8_t) {
    if (line->Received.ends_with("M420;1\r"))
      fake.PressKey(platform::KeyForChar(platform::ch::kEsc));
  };
  RunAutomaticPassOne();
  EXPECT_TRUE(session.Aborted);
  EXPECT_EQ(settings::state.NavigationCode, settings::kToTerminalMode);
  EXPECT_TRUE(comm::CarrierDetect());
  EXPECT_FALSE(SentCommand("M615;1"));
  EXPECT_FALSE(SentCommand("BYE"));
  EXPECT_EQ(Active("PCPROG.REP"), (std::vector<bool>{true}));
  EXPECT_TRUE(dos::FileExists("MOONCALC.ZIP"));  // the first GuildHouse's work is done
  EXPECT_EQ(LastPassSummary().back(), "PC Programmers: not reached");
  EXPECT_TRUE(LastPassSummary()[2].ends_with(", aborted")) << LastPassSummary()[2];
  comm::HangUp();
}

// The carrier lost at one stage or another of the call: the pass is one call, so it ends there
// (Aborted, terminal mode) without calling again; what was captured stays, and only what the
// service confirmed is marked sent.
TEST_F(AutomaticPassTest, ACarrierLostEndsThePassKeepingWhatCameAndMarkingNothingUnconfirmed) {
  struct Case {
    const char* dropAt;
    bool letter;                  // a letter waits in MAIL.REP
    std::vector<bool> mailLeft;   // MAIL.REP's items afterwards
    std::vector<bool> replyLeft;  // PCPROG.REP's
    bool file;                    // MOONCALC.ZIP arrived
  };
  const Case cases[] = {
      {"download", true, {}, {true}, false},  // in the marked file's transfer
      {"text", true, {true}, {true}, false},  // in the letter's text
      {"text", false, {}, {true}, true},      // in the reply's text
      {"bye", true, {}, {}, true},            // at the log-off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dropAt) + (c.letter ? " with a letter" : ""));
    for (const char* file : {"MAIL.REP", "PCPROG.REP", "MOONCALC.ZIP"}) dos::DeleteFile(file);
    const std::string captured = FileText("ASTRO.MSG");
    PrepareWork();
    if (!c.letter) dos::DeleteFile("MAIL.REP");
    orviad::CallOptions options;
    options.dropAt = c.dropAt;
    line->DialTimes.clear();
    platform::SetInProcessDialer([this, options](const std::string&, double now) {
      line->DialTimes.push_back(now);
      return std::unique_ptr<platform::FarEnd>(
          std::make_unique<testing::OrviadFarEnd>(*service, now, options, line));
    });
    RunAutomaticPassOne();
    EXPECT_TRUE(session.Aborted);
    EXPECT_EQ(settings::state.NavigationCode, settings::kToTerminalMode);
    EXPECT_EQ(line->DialTimes.size(), 1u);
    EXPECT_FALSE(session.SingleCall);
    // A log-off cut short is a failed step of its own; otherwise the next step finds the call
    // gone and says so.
    EXPECT_EQ(Shows(comm::kSingleCallLost), std::string(c.dropAt) != "bye");
    EXPECT_EQ(Active("MAIL.REP"), c.mailLeft);
    EXPECT_EQ(Active("PCPROG.REP"), c.replyLeft);
    // The first case's call captured the day's new messages before it dropped; nothing
    // captured is lost by the calls that follow.
    EXPECT_TRUE(FileText("ASTRO.MSG").starts_with(captured));
    EXPECT_NE(FileText("ASTRO.MSG").find("Category "), std::string::npos);
    EXPECT_EQ(dos::FileExists("MOONCALC.ZIP"), c.file);
    // The file's mark is spent only once the file came.
    const library::FileMarkRecord mark = library::DecodeFileMark(FileText("ASTRO.FMK"));
    EXPECT_EQ(mark.markRef == library::kKeepMark, c.file);
    comm::HangUp();
    settings::state.NavigationCode = settings::kToMainMenu;
  }
}

// The call lost in the last step of a GuildHouse's work ends the pass there: the summary names
// that GuildHouse, not the next one, which the pass never reached.
TEST_F(AutomaticPassTest, ACallLostInAGuildHousesLastStepIsToldAtThatGuildHouse) {
  Configure({{kAstro, ""}, {kPcProg, "C"}});
  MarkFile("ASTRO", "MOONCALC.ZIP");
  orviad::CallOptions options;
  options.dropAt = "download";
  Answer(options);
  RunAutomaticPassOne();
  EXPECT_TRUE(session.Aborted);
  EXPECT_EQ(LastPassSummary(),
            (std::vector<std::string>{
                "OV Mail: 0 letters sent, 0 letters received",
                "Amateur Astronomy: 0 new messages, 0 items sent, 0 files downloaded, aborted",
                "PC Programmers: not reached"}));
}

// A step that failed without ending the call (a file that could not be written) is told on its
// GuildHouse's line (or the mail's, for a letter's file at the log-off), and the pass goes on to
// the next GuildHouse and its log-off, the service's questions answered.
TEST_F(AutomaticPassTest, AFailedStepIsToldOnItsGuildHousesLine) {
  Configure({{kAstro, ""}, {kPcProg, "C"}});
  MarkFile("ASTRO", "MOONCALC.ZIP");
  // The waiting mail read at the log-off meets the same fault with its letter's file.
  settings::Config.AutoXmodem = true;
  std::filesystem::create_directory(root + "/_XMODEM_.$$$");
  RunAutomaticPassOne();
  std::filesystem::remove(root + "/_XMODEM_.$$$");
  EXPECT_FALSE(session.Aborted);
  EXPECT_EQ(
      LastPassSummary(),
      (std::vector<std::string>{
          "OV Mail: 0 letters sent, 3 letters received, 1 step failed",
          "Amateur Astronomy: 0 new messages, 0 items sent, 0 files downloaded, 1 step failed",
          "PC Programmers: 0 new messages, 0 items sent, 0 files downloaded"}));
  // The queue's question was answered before the log-off.
  const std::vector<std::string> commands = Commands();
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands[commands.size() - 2], "N");
  EXPECT_EQ(commands.back(), "BYE");
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
}

// A pending step that failed without an abort keeps its marks: "C" and "D" do not write fresh
// mark files over them in that pass, and the other GuildHouses are worked on as usual.
// A damaged file table met by the library check is told in the on-line window at once.
TEST_F(AutomaticPassTest, ADamagedFileTableIsToldDuringThePass) {
  Configure({{kPcProg, "D"}});
  ASSERT_EQ(dos::WriteWholeFile("PCPROG.DBF", std::string(40, 'x')), dos::kOk);
  RunAutomaticPassOne();
  EXPECT_FALSE(session.Aborted);
  EXPECT_TRUE(Shows("[PCPROG.DBF is damaged")) << Window();
  EXPECT_TRUE(library::state.Notices.empty());
}

TEST_F(AutomaticPassTest, APendingStepThatFailedKeepsItsMarksFromTheChecks) {
  Configure({{kPcProg, "DC"}, {kAstro, "CD"}});
  // Category 4 of 615 is not available to the member: its topic cannot be downloaded.
  const std::vector<board::TopicMarkRecord> marks = {{4, 0, 0, ""}, {4, 1, 3, "ALL"}};
  ASSERT_EQ(dos::WriteWholeFile("PCPROG.TMK", board::EncodeTopicMarks(marks)), dos::kOk);
  RunAutomaticPassOne();
  ASSERT_FALSE(session.Aborted);
  EXPECT_EQ(board::DecodeTopicMarks(FileText("PCPROG.TMK")), marks);
  EXPECT_FALSE(dos::FileExists("PCPROG.DBF"));
  EXPECT_FALSE(SentCommand("M616;2"));
  EXPECT_TRUE(dos::FileExists("ASTRO.TMK"));
  EXPECT_TRUE(dos::FileExists("ASTRO.DBF"));
  EXPECT_TRUE(SentCommand("BYE"));
}

// A pass that dials through a log-on script: the script leaves the GuildHouse being worked on
// as it was, so each GuildHouse's captures and marks go to its own files.
TEST_F(AutomaticPassTest, ALogOnScriptKeepsEachGuildHouseInItsOwnFiles) {
  settings::state.Switch.LogonScript = 3;
  WriteScriptFile(Section('3', {"SEND 'ATZ^M'", "WAITFOR 'OK'", "SEND 'ATDT5551212^M'",
                                "WAITFOR 'CONNECT'", "RESULT 0"}));
  Configure({{kAstro, "A"}, {kPcProg, "C"}});
  RunAutomaticPassOne();
  ASSERT_FALSE(session.Aborted);
  EXPECT_EQ(line->DialTimes.size(), 1u);
  EXPECT_NE(FileText("ASTRO.MSG").find("Category "), std::string::npos);
  EXPECT_TRUE(dos::FileExists("PCPROG.TMK"));
  EXPECT_TRUE(dos::FileExists("ASTRO.BTN"));
  for (const char* file : {"MAIL.TMK", "PCPROG.MSG", "ASTRO.TMK"}) {
    EXPECT_FALSE(dos::FileExists(file)) << file;
  }
  // The waiting mail, read at the log-off, and no board message among it.
  EXPECT_NE(FileText("MAIL.MSG").find("From:"), std::string::npos);
  EXPECT_EQ(FileText("MAIL.MSG").find("Category "), std::string::npos);
}

// PERFORM 1 and 2 in a user script run the passes: the script goes on after a pass that logged
// off, and ends with one that was aborted.
TEST_F(AutomaticPassTest, PerformRunsThePassesFromAScript) {
  WriteScriptFile(Section('3', {"PERFORM 2", "SETSTRING 1 'after two'"}) +
                  Section('4', {"PERFORM 1", "SETSTRING 2 'after one'"}));
  PrepareWork();
  script::RunUserScript('3');
  EXPECT_FALSE(session.Aborted);
  EXPECT_EQ(script::state.ScriptVariables[1], "after two");
  EXPECT_TRUE(SentCommand("BYE"));
  EXPECT_EQ(Active("MAIL.REP"), std::vector<bool>{});
  EXPECT_EQ(Active("PCPROG.REP"), std::vector<bool>{});
  EXPECT_TRUE(dos::FileExists("MOONCALC.ZIP"));

  PrepareWork();
  orviad::CallOptions options;
  options.dropAt = "text";
  platform::SetInProcessDialer([this, options](const std::string&, double now) {
    return std::unique_ptr<platform::FarEnd>(
        std::make_unique<testing::OrviadFarEnd>(*service, now, options, line));
  });
  script::RunUserScript('4');
  EXPECT_TRUE(session.Aborted);
  EXPECT_EQ(script::state.ScriptVariables[2], "");
  EXPECT_EQ(Active("MAIL.REP"), std::vector<bool>{true});
  comm::HangUp();
}

// "1" on the main menu: the pass, then the main menu drawn again with the marks it left.
TEST_F(AutomaticPassTest, PassOneFromTheMainMenuShowsTheMarksAfterwards) {
  Configure({{kAstro, "A"}});
  fake.TypeText("1");
  EXPECT_TRUE(MainMenu());
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  EXPECT_TRUE(SentCommand("BYE"));
  DrawMainMenu();
  bool marked = false;
  for (int row = 3; row <= 15; ++row) {
    if (Row(row).find("Amateur Astronomy") != std::string::npos)
      marked = Row(row).find(
                   "\xAF"
                   "A") != std::string::npos;
  }
  EXPECT_TRUE(marked);
}

// "1" in a Bulletin Board menu goes back to the dispatcher, which runs pass 1 and then shows
// the main menu.
TEST_F(AutomaticPassTest, PassOneFromABoardMenuEndsAtTheMainMenu) {
  settings::state.NavigationCode = 3;
  fake.TypeText("1");
  RunDispatchLoop();
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  EXPECT_TRUE(SentCommand("BYE"));
  EXPECT_TRUE(dos::FileExists("PCPROG.TMK"));
  EXPECT_EQ(settings::state.CurrentGuildHouse, 3);
}

}  // namespace
}  // namespace quillon::frame

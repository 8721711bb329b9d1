// A call made by hand from the Terminal menu, on virtual time against the stand-in service: log
// on, fetch a file and send one by XMODEM from the menu, look back, log off.
#include <string>

#include "comm/terminal_fixture.h"
#include "core/database.h"
#include "frame/main_menu.h"
#include "settings/program_state.h"

namespace quillon::comm {
namespace {

namespace scan = platform::scan;

using TerminalScenarioTest = TerminalTest;

TEST_F(TerminalScenarioTest, LogOnTransfersBothWaysAndLogOffFromTheTerminalMenu) {
  const std::string upload = "Notes from the member\r\n" + std::string(1500, 'u') + "\r\n";
  ASSERT_EQ(platform::dos::WriteWholeFile("UP.TXT", upload), platform::dos::kOk);
  std::string lookedBack;

  fake.TypeText("g");
  // Terminal mode follows the log-on: go to the transfer area and ask for a file.
  fake.TypeText("M88\r", 60);
  fake.TypeText("DOW WELCOME.TXT\r", 5);
  fake.TypeText("2\r", 5);
  PressScan(scan::F(10), 1);
  fake.Then([&] { lookedBack = FileText("_LOOKBCK.TXT"); });
  Press(kEsc);  // the reader
  Press(kEsc);  // terminal mode
  fake.TypeText("f");
  // The prompt offers the name the service announced.
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("File name: WELCOME.TXT ")); });
  Press(kEnter);
  // Back in the menu after the download; terminal mode again for the upload's command.
  fake.TypeText("t", 30);
  fake.TypeText("UPL MYNOTES.TXT\r", 1);
  Press(kEsc, 5);
  fake.TypeText("i");
  fake.TypeText("UP.TXT");
  Press(kEnter);
  fake.TypeText("l", 30);
  Press(kEsc, 30);

  settings::state.NavigationCode = settings::kToTerminalMenu;
  frame::RunDispatchLoop();

  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  // The log-on from this menu wrote the Terminal entry's banner file.
  EXPECT_TRUE(platform::dos::FileExists("QUILLON.BTN"));
  // Look-back showed the log-on with the password masked.
  EXPECT_NE(lookedBack.find("SECRET\xFA"), std::string::npos);
  EXPECT_EQ(lookedBack.find("MOSSFERN"), std::string::npos);
  EXPECT_NE(lookedBack.find("File is ready."), std::string::npos);
  // The download, padded to its 1024-byte block.
  std::string welcome = FileText("WELCOME.TXT");
  ASSERT_EQ(welcome.size(), 1024u);
  EXPECT_EQ(welcome.rfind("Welcome to the Orvia File Transfer Area.", 0), 0u);
  // The upload, as the service stored it (without the padding of its last block).
  orviad::Statement stored =
      service->db().Prepare("SELECT content FROM transfer_files WHERE name = 'MYNOTES.TXT'");
  ASSERT_TRUE(stored.Step());
  EXPECT_EQ(stored.Blob(0).substr(0, upload.size()), upload);
  EXPECT_NE(SentAfter("UPL").find("BYE\r"), std::string::npos);
  EXPECT_FALSE(CarrierDetect());
  std::string billing = FileText("BILLING.TXT");
  EXPECT_EQ(billing.rfind("      Date      Time  Duration      Cost\r\n    910614     10:0", 0), 0u)
      << billing;
}

TEST_F(TerminalScenarioTest, LogOffFromAConferenceRoomLeavesTheRoomBeforeSigningOff) {
  Connect();
  ASSERT_TRUE(GoToPage("310;2"));
  ASSERT_TRUE(session.MailWaiting);  // the demo member has letters waiting
  // Terminal mode would read them first; announce them only once the room is joined.
  session.MailWaiting = false;
  fake.TypeText("1\r");
  fake.Then([&] { session.MailWaiting = true; });
  PressScan(scan::F(6), 2);  // the conference input area
  Press(kEsc, 5);
  // L reads the waiting mail first: EXI leaves the room for the room prompt, then BYE.
  fake.TypeText("l");
  Press(kEsc, 30);

  settings::state.NavigationCode = settings::kToTerminalMode;
  frame::RunDispatchLoop();

  std::string sent = SentSinceConnect();
  size_t exi = sent.find("EXI\r");
  ASSERT_NE(exi, std::string::npos) << sent;
  EXPECT_NE(sent.find("BYE\r", exi), std::string::npos) << sent;
  EXPECT_EQ(sent.find("/BYE"), std::string::npos) << "signed off at the room prompt: " << sent;
  EXPECT_FALSE(CarrierDetect());
  EXPECT_NE(FileText("BILLING.TXT").find("\r\n    910614"), std::string::npos);
}

}  // namespace
}  // namespace quillon::comm

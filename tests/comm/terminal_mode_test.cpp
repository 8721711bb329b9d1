#include "comm/terminal_mode.h"

#include <string>

#include "comm/rtc_screen.h"
#include "comm/serial_port.h"
#include "comm/terminal_fixture.h"
#include "platform/dos_files.h"
#include "settings/program_state.h"
#include "ui/colours.h"

namespace quillon::comm {
namespace {

namespace scan = platform::scan;

constexpr uint8_t kCtrlA = 0x01;
constexpr uint8_t kCtrlO = 0x0F;
constexpr uint8_t kCtrlS = 0x13;

using TerminalModeTest = TerminalTest;

TEST_F(TerminalModeTest, KeysGoToTheServiceAndEscReturnsToTheMenu) {
  Connect();
  bool mailRead = false;
  hooks.ReadWaitingMail = [&] { mailRead = true; };
  fake.TypeText("wx");
  Press(kCtrlO);
  Press(kEsc);
  PressScan(scan::F(7));
  fake.TypeText("qz");
  RunTerminalMode();
  // Ctrl-O sends the next key as it is, even Esc; the last Esc ends terminal mode.
  EXPECT_EQ(SentSinceConnect(), "wx\x1Bqz");
  EXPECT_EQ(settings::state.NavigationCode, settings::kToTerminalMenu);
  // The service does not echo: with the echo switched off the typed text is not shown.
  EXPECT_TRUE(fake.ScreenContains("wx"));
  EXPECT_FALSE(fake.ScreenContains("qz"));
  EXPECT_FALSE(serial.LocalEcho);
  EXPECT_EQ(Row(25).find("ECHO"), std::string::npos);
  // The service had announced mail: it is read first.
  EXPECT_TRUE(mailRead);
}

TEST_F(TerminalModeTest, RtcLayoutShowsReceivedTextAboveTheInputArea) {
  Connect();
  PressScan(scan::F(6));
  fake.TypeText("typing");
  fake.Then([&] { Receive("\r\nAnn: hello room\r\n"); });
  fake.TypeText("!", 1.0);
  fake.Then([&] {
    EXPECT_EQ(Row(21), std::string(80, '\xC4'));
    for (int column = 0; column < 80; ++column) {
      ASSERT_EQ(fake.AttrAt(column, 20), ui::Colour(ui::kFrameColour));
    }
    // The editor keeps the window's last column free for its cursor.
    for (int column = 0; column < 79; ++column) {
      ASSERT_EQ(fake.AttrAt(column, 21), ui::Colour(ui::kTextColour));
      ASSERT_EQ(fake.AttrAt(column, 23), ui::Colour(ui::kTextColour));
    }
    EXPECT_EQ(Row(22).substr(0, 8), "typing! ");
    EXPECT_TRUE(fake.ScreenContains("Ann: hello room"));
    bool above = false;
    for (int row = 3; row <= 20; ++row) above |= Row(row).find("Ann: hello room") == 0;
    EXPECT_TRUE(above);
    // The cursor stays in the input area while text arrives above it.
    EXPECT_EQ(ui::ScreenCursorRow(), 22);
    EXPECT_NE(Row(25).find("RTC"), std::string::npos);
    EXPECT_NE(Row(25).find("Blanks OFF"), std::string::npos);
  });
  Press(kCtrlA);
  RunTerminalMode();
  EXPECT_TRUE(session.RtcMode);
  EXPECT_FALSE(serial.LocalEcho);
  // Ctrl-A discarded the message.
  EXPECT_EQ(SentSinceConnect(), "");
}

TEST_F(TerminalModeTest, EnterJoinsWrappedLinesIntoOneMessage) {
  Connect();
  std::string words;
  for (int i = 0; i < 14; ++i) words += "word" + std::to_string(i) + " ";
  words += "end";
  PressScan(scan::F(6));
  fake.TypeText(words);
  fake.Then([&] { EXPECT_NE(Row(23).find("end"), std::string::npos); });
  Press(kEnter);
  RunTerminalMode();
  EXPECT_EQ(SentSinceConnect(), words + "\r");
}

// A message loaded into the input area (as a greeting is) and sent with an exit key.
struct LoadedCase {
  const char* text;
  uint8_t key;
  const char* sent;
};

TEST_F(TerminalModeTest, InputAreaLinesAreSentByTheExitKey) {
  const LoadedCase cases[] = {
      {"first\r\n\r\nsecond\r\n", kEnter, "first\r"},
      {"l1\r\nl2\r\nl3\r\n", kCtrlS, "l1\rl2\rl3"},
      {"trailing   \r\n", kEnter, "trailing\r"},
  };
  Connect();
  PressScan(scan::F(6));
  for (const LoadedCase& c : cases) {
    // Discarding the empty message makes the next pass load the prepared one.
    fake.Then([&] {
      ASSERT_EQ(platform::dos::WriteWholeFile(kGreetingFile, c.text), platform::dos::kOk);
      terminal.GreetingReady = true;
    });
    Press(kCtrlA);
    Press(c.key, 1.0);
  }
  RunTerminalMode();
  EXPECT_EQ(SentSinceConnect(), std::string("first\r") + "l1\rl2\rl3" + "trailing\r");
  EXPECT_FALSE(platform::dos::FileExists(kGreetingFile));
}

TEST_F(TerminalModeTest, CtrlKRInTheInputAreaAsksForAFileThroughTheInstalledHook) {
  ASSERT_EQ(platform::dos::WriteWholeFile("MSG.TXT", "from a file\r\n"), platform::dos::kOk);
  Connect();
  PressScan(scan::F(6));
  Press(0x0B);  // Ctrl-K
  fake.TypeText("r");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("File name:")); });
  fake.TypeText("msg.txt\r");
  Press(kEnter);
  RunTerminalMode();
  EXPECT_EQ(SentSinceConnect(), "from a file\r");
}

}  // namespace
}  // namespace quillon::comm

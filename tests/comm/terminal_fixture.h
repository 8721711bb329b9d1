// Terminal mode and the Terminal menu on the fake platform, with the stand-in service answering
// the default number: the editor hooks installed, the GuildHouse table at its defaults.
#pragma once

#include <string>

#include "comm/online_fixture.h"
#include "comm/terminal_mode.h"
#include "comm/terminal_state.h"
#include "editor/editor_state.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"

namespace quillon::comm {

class TerminalTest : public OnlineTest {
 protected:
  static constexpr uint8_t kEsc = 27;
  static constexpr uint8_t kEnter = 13;

  void SetUp() override {
    OnlineTest::SetUp();
    editor::InitialiseEditor();
    InitialiseTerminal();
  }
  void TearDown() override {
    session.RtcMode = false;
    OnlineTest::TearDown();
  }
  // Logs on and marks where the bytes sent from now on begin.
  void Connect() {
    ASSERT_TRUE(LogOn());
    mark_ = line->Received.size();
  }
  std::string SentSinceConnect() { return line->Received.substr(mark_); }
  void Press(uint8_t ch, double after = 0) { fake.PressKey(platform::KeyForChar(ch), after); }
  void PressScan(uint8_t scan, double after = 0) { fake.PressScan(scan, after); }
  // Runs terminal mode on the keys scripted so far, ended by Esc, and then gives the modem the
  // time to pass the typed bytes on at the line's speed.
  void RunTerminalMode(double escAfter = 0) {
    Press(kEsc, escAfter);
    TerminalMode();
    fake.Advance(2);
  }

 private:
  size_t mark_ = 0;
};

}  // namespace quillon::comm

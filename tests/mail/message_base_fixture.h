// The capture engine on the session engine's fake line: a GuildHouse "PCPROG" current, the mail
// subsystem fresh, and the expected bytes of a message base built from its lines.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/board_state.h"
#include "comm/session_fixture.h"
#include "mail/capture_engine.h"
#include "mail/mail_state.h"
#include "mail/message_base.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"

namespace quillon::mail {

// A line of a message base and whether it opens a message.
struct BaseLine {
  std::string text;
  bool header = false;
};

// The message file and the line index of the lines, stored from offset `from` on: the index
// without the end marker of an earlier capture, which the first entry replaces.
struct ExpectedBase {
  std::string message;
  std::string index;
};
inline ExpectedBase Expected(const std::vector<BaseLine>& lines, ExpectedBase before = {}) {
  if (before.index.size() >= kIndexEntrySize) before.index.resize(before.index.size() - 4);
  int32_t offset = static_cast<int32_t>(before.message.size());
  for (const BaseLine& line : lines) {
    before.index += EncodeIndexEntry(line.header ? -offset : offset);
    before.message += line.text + "\r\n";
    offset += static_cast<int32_t>(line.text.size()) + 2;
  }
  before.index += EncodeIndexEntry(offset);
  return before;
}

class CaptureTest : public comm::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    settings::GuildHouses.GuildHouseCount = 1;
    settings::GuildHouses.Entry(1).WorkFileBase = "PCPROG";
    settings::GuildHouses.Entry(1).Page = "615";
    settings::state = settings::State{};
    settings::state.CurrentGuildHouse = 1;
    InitialiseMail();
    board::InitialiseBoard();
    // The board's prompt is showing.
    Receive("\r\n1 ?");
    ProcessAll();
  }
  void TearDown() override {
    InitialiseMail();
    board::InitialiseBoard();
    SessionTest::TearDown();
  }

  // The echo of the command and the service's output are waiting; the board's pair takes
  // them.
  bool CaptureBoard(const std::string& text, const std::string& endPrompt = "1 ?") {
    Receive(text);
    return CaptureMessages("PCPROG", ".MSG", ".KEY", kTopicHeaderWord, kBoardSeparator,
                           kBoardSeparatorAfterReply, endPrompt);
  }
  void ExpectBase(const ExpectedBase& expected, const std::string& stem = "PCPROG") {
    EXPECT_EQ(FileText(stem + ".MSG"), expected.message);
    EXPECT_EQ(FileText(stem + ".KEY"), expected.index);
  }
};

}  // namespace quillon::mail

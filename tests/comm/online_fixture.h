// A session on the fake platform with the stand-in service answering the default number
// through the built-in modem; and the same with PC Programmers configured.
#pragma once

#include <memory>
#include <string>

#include "comm/log_on.h"
#include "comm/session_fixture.h"
#include "core/service.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/orviad_far_end.h"
#include "support/pc_programmers.h"

namespace quillon::comm {

class OnlineTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    service = std::make_unique<orviad::Service>(
        root + "/orvia.db", QUILLON_SOURCE_DIR "/service/seed/orvia_world.seed");
    ASSERT_TRUE(service->Ok()) << service->Error();
    settings::state = settings::State{};
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    Answer({});
    OpenLine();
    InstallClock();
    BeginOnlineScreen();
  }
  void TearDown() override {
    platform::SetInProcessDialer(nullptr);
    SessionTest::TearDown();
    service.reset();
  }
  void Answer(const orviad::CallOptions& options) {
    testing::AnswerWithOrviad(settings::kDefaultPhoneNumber, *service, options, line);
  }
  // What the program sent to the service after the first occurrence of `from`.
  std::string SentAfter(const std::string& from) {
    size_t at = line->Received.find(from);
    return at == std::string::npos ? std::string() : line->Received.substr(at);
  }

  std::unique_ptr<orviad::Service> service;
  std::shared_ptr<testing::OrviadLine> line = std::make_shared<testing::OrviadLine>();
};

// A call with PC Programmers (PCPROG, page 615) the one GuildHouse configured, and current.
class PcProgrammersCallTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    testing::UsePcProgrammers();
  }
  settings::GuildHouseEntry& Entry() { return settings::GuildHouses.Entry(1); }
};

}  // namespace quillon::comm

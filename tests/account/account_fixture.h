// The account services on the fake platform with the stand-in service answering the default
// number, started from the Miscellaneous Options menu's state (the Terminal entry current).
#pragma once

#include <string>

#include "account/account_state.h"
#include "comm/online_fixture.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "util/file_reader.h"

namespace quillon::account {

class AccountTest : public comm::OnlineTest {
 protected:
  void SetUp() override {
    comm::OnlineTest::SetUp();
    InitialiseAccount();
    util::InitialiseFileReader();
    settings::state.CurrentGuildHouse = -1;
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    ASSERT_EQ(platform::dos::WriteWholeFile(name, bytes), platform::dos::kOk);
  }
  // Keys that must not reach an on-line wait: they come once the call is long over.
  void TypeLater(const std::string& text) { fake.TypeText(text, kAfterTheCall); }
  void ThenLater(std::function<void()> action) { fake.Then(std::move(action), kAfterTheCall); }

  static constexpr double kAfterTheCall = 600;
};

}  // namespace quillon::account

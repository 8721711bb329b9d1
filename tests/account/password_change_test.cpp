// The password change: generated passwords from the secure random source, the service's
// dialogue on page "900;2" with every password masked, and a change whose answer was lost.
#include "account/password_change.h"

#include <algorithm>
#include <set>

#include "account/account_fixture.h"
#include "account/password_generator.h"
#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "core/call_options.h"
#include "core/world.h"
#include "settings/config_file.h"
#include "settings/unconfirmed_password.h"

namespace quillon::account {
namespace {

// Ctrl-L fills the password field with generated letters.
constexpr char kCtrlL = 12;
// Ctrl-W fills the password field with two words from the table.
constexpr char kCtrlW = 23;

// True when the first four characters of word match any entry of PasswordWords, whose entries
// start every kPasswordWordLength bytes.
bool IsWordOfTheTable(const std::string& word) {
  for (int k = 0; k < kPasswordWordCount; ++k) {
    if (word.compare(0, 4, PasswordWords + k * kPasswordWordLength, 4) == 0) return true;
  }
  return false;
}

using PasswordGeneratorTest = AccountTest;

// Every entry must be capitals A..Z. The set ending with kPasswordWordCount elements shows that no
// word appears twice.
TEST_F(PasswordGeneratorTest, TheWordTableHoldsDistinctWordsOfFourCapitals) {
  std::set<std::string> words;
  for (int k = 0; k < kPasswordWordCount; ++k) {
    std::string word(PasswordWords + k * kPasswordWordLength, kPasswordWordLength);
    EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        << word;
    words.insert(word);
  }
  EXPECT_EQ(words.size(), static_cast<size_t>(kPasswordWordCount));
}

// Four queued bytes, least significant first, make one 32-bit draw, and draws from 4294967274 up
// are thrown away. Here 0xFFFFFFFF and 4294967274 are refused, and 4294967273 = 165191048 * 26 +
// 25 gives 25.
TEST_F(PasswordGeneratorTest, DrawsAtTheTopOfTheRangeAreDrawnAgain) {
  // 2^32 = 165191049 * 26 + 22: the 22 highest draws would favour the letters A..V.
  const uint32_t firstRefused = 4294967274u;
  auto bytes = [](uint32_t v) {
    return std::vector<uint8_t>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                                static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  };
  fake.QueueRandomBytes(bytes(0xFFFFFFFFu));
  fake.QueueRandomBytes(bytes(firstRefused));
  fake.QueueRandomBytes(bytes(firstRefused - 1));
  // Starts at 99 so the check shows that the value is written.
  uint32_t value = 99;
  ASSERT_TRUE(SecureUniform(26, value));
  EXPECT_EQ(value, 25u);  // the third draw, the highest that counts
  fake.QueueRandomBytes(bytes(5));
  ASSERT_TRUE(SecureUniform(26, value));
  EXPECT_EQ(value, 5u);
}

// Fifty rounds check that every letter password is eight capitals and every word password is two
// table words of four.
TEST_F(PasswordGeneratorTest, LettersAndWordsAreEightCapitals) {
  for (int i = 0; i < 50; ++i) {
    std::string letters;
    ASSERT_TRUE(RandomLetters(letters));
    ASSERT_EQ(letters.size(), 8u);
    EXPECT_TRUE(
        std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
    std::string words;
    ASSERT_TRUE(RandomWords(words));
    ASSERT_EQ(words.size(), 8u);
    EXPECT_TRUE(IsWordOfTheTable(words.substr(0, 4)) && IsWordOfTheTable(words.substr(4))) << words;
  }
}

// Helpers that look at what a change left behind: the service's account table, the look-back ring,
// the on-line window and the configuration saved on disk.
class PasswordChangeTest : public AccountTest {
 protected:
  bool ServiceTakes(const std::string& password) {
    return orviad::CheckAccount(service->db(), "HRQ93861", password);
  }
  std::string Ring() {
    return std::string(comm::serial.ReceiveRing.begin(), comm::serial.ReceiveRing.end());
  }
  // The on-line window as the last on-line operation left it.
  std::string OnlineScreenText() {
    std::string text;
    for (const platform::Cell& cell : comm::OnlineScreen.Cells) text += static_cast<char>(cell.ch);
    return text;
  }
  // Decodes the configuration file as saved, and fails the test if it cannot be decoded.
  settings::ConfigRecord SavedConfiguration() {
    settings::ConfigRecord saved;
    settings::GuildHouseTable table;
    std::string bytes;
    platform::dos::ReadWholeFile(settings::kConfigFileName, bytes);
    EXPECT_TRUE(settings::DecodeConfiguration(bytes, saved, table));
    return saved;
  }
};

// The call logs on straight to page 900;2, sends the old password once and the new one twice, then
// EXI and BYE. Afterwards the new password is kept in memory and on disk, the service refuses the
// old one, and the line is down.
TEST_F(PasswordChangeTest, TheServiceTakesTheNewPasswordAndTheNextLogOnUsesIt) {
  StartCapture();
  fake.TypeText("NEWPASS1\r");
  ChangePassword();
  EXPECT_EQ(settings::Config.Password, "NEWPASS1");
  EXPECT_EQ(SavedConfiguration().Password, "NEWPASS1");
  EXPECT_EQ(settings::Config.PromptChar, '?');
  EXPECT_TRUE(ServiceTakes("NEWPASS1"));
  EXPECT_FALSE(ServiceTakes("MOSSFERN"));
  EXPECT_FALSE(comm::CarrierDetect());  // logged off
  EXPECT_EQ(settings::state.NavigationCode, 0);
  EXPECT_EQ(line->Received.substr(3),
            "HRQ93861,MOSSFERN,900;2\rMOSSFERN\rNEWPASS1\rNEWPASS1\rEXI\rBYE\r");
  // Neither password reached the capture file, the look-back ring or the on-line window.
  comm::captures.CaptureFile.Close();
  // The capture file is closed before it is read. Each password is then looked for in all three
  // places.
  for (const char* secret : {"MOSSFERN", "NEWPASS1"}) {
    EXPECT_EQ(FileText("CAPTURE.TXT").find(secret), std::string::npos) << secret;
    EXPECT_EQ(Ring().find(secret), std::string::npos) << secret;
    EXPECT_EQ(OnlineScreenText().find(secret), std::string::npos) << secret;
  }
  // The password prompt line is still captured, but the typed text is masked.
  EXPECT_NE(FileText("CAPTURE.TXT").find("Password?SECRET\xFAS\r\n"), std::string::npos);

  // A fresh log-on sends the new password; rfind finds the last log-on line that was sent.
  ASSERT_TRUE(comm::LogOn());
  EXPECT_NE(line->Received.rfind("HRQ93861,NEWPASS1\r"), std::string::npos);
}

// ConfigKept holding an error stops the save. The user is told at once, the new password stays in
// use in memory, and no configuration file is written.
TEST_F(PasswordChangeTest, AConfigurationThatCannotBeSavedIsToldAtOnce) {
  settings::state.ConfigKept = platform::dos::kAccessDenied;  // QUILLON.CFG was unreadable
  fake.TypeText("NEWPASS5\r");
  ThenLater([&] {
    EXPECT_TRUE(fake.ScreenContains("Orvia took the new password "));
    EXPECT_TRUE(fake.ScreenContains("NEWPASS5, but QUILLON.CFG could"));
  });
  fake.TypeText(" ");
  ChangePassword();
  EXPECT_TRUE(ServiceTakes("NEWPASS5"));
  EXPECT_EQ(settings::Config.Password, "NEWPASS5");  // in use for the rest of the run
  EXPECT_FALSE(platform::dos::FileExists(settings::kConfigFileName));
}

// Each draw queues a value in its two low bytes with zeros above, so a value must stay below
// 65536. The letter draws are 0, 3, ..., 21, giving ADGJMPSV. The word draws are 0 and
// kPasswordWordCount - 1, giving the table's first and last words. The field is read as eight
// characters from column 19 of the row two above the middle.
TEST_F(PasswordChangeTest, GeneratedPasswordsFillTheField) {
  auto draw = [&](uint32_t value) {
    fake.QueueRandomBytes({static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), 0, 0});
  };
  for (uint32_t letter = 0; letter < 8; ++letter) draw(letter * 3);
  draw(0);
  draw(kPasswordWordCount - 1);
  auto field = [&] { return Row(ui::state.MidRow - 2).substr(18, 8); };
  fake.TypeText(std::string(1, kCtrlL));
  fake.Then([&] { EXPECT_EQ(field(), "ADGJMPSV"); });
  fake.TypeText(std::string(1, kCtrlW));
  fake.Then([&] {
    EXPECT_EQ(field(), std::string(PasswordWords, 4) +
                           std::string(PasswordWords + (kPasswordWordCount - 1) * 4, 4));
  });
  fake.TypeText("\x1b");
  ChangePassword();
  EXPECT_TRUE(line->DialTimes.empty());  // Esc changes nothing and stays off line
  EXPECT_EQ(settings::Config.Password, "MOSSFERN");
}

// Enter on an empty field ends the change without dialling.
TEST_F(PasswordChangeTest, AnEmptyFieldStaysOffLine) {
  fake.TypeText("\r");
  ChangePassword();
  EXPECT_TRUE(line->DialTimes.empty());
}

// The service refuses AB,CD. The stored password stays the old one, the line is dropped, the
// refused password is sent only once, and no unconfirmed password is kept.
TEST_F(PasswordChangeTest, ARefusedPasswordChangesNothingAndHangsUp) {
  fake.TypeText("AB,CD\r");
  ThenLater([&] { EXPECT_TRUE(fake.ScreenContains("The password was not changed.")); });
  fake.TypeText(" ");
  ChangePassword();
  EXPECT_EQ(settings::Config.Password, "MOSSFERN");
  EXPECT_TRUE(ServiceTakes("MOSSFERN"));
  EXPECT_FALSE(comm::CarrierDetect());
  EXPECT_EQ(SentAfter("AB,CD"), "AB,CD\r");  // not sent a second time
  EXPECT_FALSE(platform::dos::FileExists(settings::kUnconfirmedPasswordFile));
}

// The service stores NEWPASS2 and then loses the carrier. The configuration keeps MOSSFERN while
// the unconfirmed file keeps NEWPASS2. The next log-on tries NEWPASS2 first. Once it is taken, it
// becomes the configured and saved password, and the unconfirmed file is removed.
TEST_F(PasswordChangeTest, ALineLostAfterTheSecondEntryKeepsBothPasswords) {
  orviad::CallOptions options;
  options.dropAt = orviad::drop::kPassword;  // stored, then the carrier goes
  Answer(options);
  fake.TypeText("NEWPASS2\r");
  ThenLater([&] { EXPECT_TRUE(fake.ScreenContains("NEWPASS2")); });
  fake.TypeText(" ");
  ChangePassword();
  EXPECT_EQ(settings::Config.Password, "MOSSFERN");
  EXPECT_TRUE(ServiceTakes("NEWPASS2"));
  EXPECT_TRUE(platform::dos::FileExists(settings::kUnconfirmedPasswordFile));

  Answer({});
  ASSERT_TRUE(comm::LogOn());  // the new one first: taken
  EXPECT_EQ(settings::Config.Password, "NEWPASS2");
  EXPECT_EQ(SavedConfiguration().Password, "NEWPASS2");
  EXPECT_FALSE(platform::dos::FileExists(settings::kUnconfirmedPasswordFile));
}

// The service never took NEWPASS3. The log-on tries it, then sends MOSSFERN after it, keeps
// MOSSFERN and removes the unconfirmed file.
TEST_F(PasswordChangeTest, WhenTheServiceKeptTheOldPasswordTheLogOnFallsBackToIt) {
  ASSERT_TRUE(settings::KeepUnconfirmedPassword("NEWPASS3"));
  ASSERT_TRUE(comm::LogOn());
  const size_t tried = line->Received.find("HRQ93861,NEWPASS3\r");
  ASSERT_NE(tried, std::string::npos);
  EXPECT_NE(line->Received.find("HRQ93861,MOSSFERN\r", tried), std::string::npos);
  EXPECT_EQ(settings::Config.Password, "MOSSFERN");
  EXPECT_FALSE(platform::dos::FileExists(settings::kUnconfirmedPasswordFile));
}

// The unconfirmed password was kept under HRQ93861, so a log-on as TST10001 never sends it.
TEST_F(PasswordChangeTest, AnUnconfirmedPasswordOfAnotherUserNumberIsNotTried) {
  ASSERT_TRUE(settings::KeepUnconfirmedPassword("NEWPASS4"));
  settings::Config.UserId = "TST10001";
  settings::Config.Password = "BRAMBLE";
  ASSERT_TRUE(comm::LogOn());
  EXPECT_EQ(line->Received.find("NEWPASS4"), std::string::npos);
}

}  // namespace
}  // namespace quillon::account

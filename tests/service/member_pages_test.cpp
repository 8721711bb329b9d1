// The product index (page 15) and Member Services' password dialogue (page 900, choice 2).
#include <gtest/gtest.h>

#include <regex>

#include "core/call.h"
#include "core/call_options.h"
#include "core/product_pages.h"
#include "core/service.h"
#include "core/world.h"
#include "service/call_driver.h"

namespace quillon::orviad {
namespace {

using testing::CallDriver;
using testing::LineBack;
using testing::SeedPath;

// Each test gets a fresh Service over an in-memory database built from the seed, so a password one
// test changes is not seen by the next.
class MemberPages : public ::testing::Test {
 protected:
  Service service_{":memory:", SeedPath()};
};

TEST_F(MemberPages, TheProductIndexListsEveryPageUnderARuleAndEachCanBeReached) {
  ASSERT_TRUE(service_.Ok()) << service_.Error();
  CallDriver line(service_);
  // The log-on line carries user ID, password and a page, so the call lands straight at page 15.
  ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,15", "P 15?"));
  EXPECT_NE(line.Take().find("Welcome to the Orvia Product Index"), std::string::npos);
  ASSERT_TRUE(line.Command("1", "P 15?"));
  const std::string listing = line.Take();
  // The first line starting with four dashes is taken as the rule; the column heading must end
  // just before it, which the rfind from rule checks.
  const std::size_t rule = listing.find("\r\n----");
  ASSERT_NE(rule, std::string::npos);
  EXPECT_NE(listing.rfind("Pg#  Mnemonic     Product description\r\n", rule), std::string::npos);
  // rule points at the "\r\n" before the dashes, so the search from rule + 2 finds the newline
  // ending the rule line, and the product lines start after it.
  const std::size_t first = listing.find('\n', rule + 2) + 1;
  // The list ends with a blank line before the prompt, so end is the "\r\n" closing the last
  // product line.
  const std::size_t end = listing.find("\r\n\r\nP 15?", first);
  ASSERT_NE(end, std::string::npos);
  std::vector<std::string> lines;
  // The loop splits [first, end] on CRLF and stops once at passes end: the last line's "\r\n"
  // starts at end, so at becomes end + 2.
  for (std::size_t at = first; at <= end;) {
    std::size_t next = listing.find("\r\n", at);
    lines.push_back(listing.substr(at, next - at));
    at = next + 2;
  }
  // The shown lines must equal, in order, what ProductIndexLines builds from the same database.
  EXPECT_EQ(lines, ProductIndexLines(service_.db()));
  EXPECT_EQ(lines.front(), "001  MAIN         Orvia, the Main Menu");

  // Every GuildHouse is listed by its name, as its welcome gives it.
  Statement houses = service_.db().Prepare("SELECT page, name FROM guildhouses");
  while (houses.Step()) {
    // Pads the page text to three digits, e.g. "42" becomes "042", to match the listing's page
    // column.
    std::string page = std::string(3 - houses.Text(0).size(), '0') + houses.Text(0);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) {
                             // The description starts at index 18, as in "001  MAIN
                             // Orvia": three digits, two spaces, then the mnemonic padded to index
                             // 17.
                             return l.starts_with(page) && l.substr(18) == houses.Text(1);
                           }),
              lines.end())
        << houses.Text(0);
  }
  // Three digits, the mark column, the mnemonic, a description; ascending pages, each reached
  // with its leading zeros.
  const std::regex product(R"(\d{3}  [A-Z]{1,12} +\S.*)");
  std::string previous;
  for (const std::string& product_line : lines) {
    EXPECT_TRUE(std::regex_match(product_line, product)) << product_line;
    // Index 17 must be a blank, the column just before the description.
    EXPECT_EQ(product_line[17], ' ') << product_line;
    const std::string page = product_line.substr(0, 3);
    // Comparing strings works as numeric order because every page has exactly three digits; the
    // first comparison is against the empty string, which is less than any page.
    EXPECT_LT(previous, page);
    previous = page;
    // The move uses the zero-padded page, e.g. "M001", and waits for any prompt containing "?".
    ASSERT_TRUE(line.Command("M" + page, "?")) << page;
    std::string shown = line.Take();
    EXPECT_EQ(shown.find("not available"), std::string::npos) << page << shown;
    EXPECT_NE(shown.find("Welcome "), std::string::npos) << page;
  }
}

// Logs on straight into the password dialogue.
bool StartPasswordDialogue(CallDriver& line) {
  // "900;2" takes page 900 and choice 2 in one step; LineBack(..., 1) is the line just before the
  // prompt.
  return line.LogOn("HRQ93861,MOSSFERN,900;2", "Password?") &&
         LineBack(line.Take(), 1) == "Please enter your current password";
}

TEST_F(MemberPages, ThePasswordDialogueStoresTheNewPasswordHashed) {
  CallDriver line(service_);
  ASSERT_TRUE(StartPasswordDialogue(line));
  // The current password is accepted, and the next prompt asks for the new one with its length
  // rule.
  ASSERT_TRUE(line.Command("MOSSFERN", "Password?"));
  EXPECT_EQ(LineBack(line.Take(), 1), "It must be 8 or less characters.");
  ASSERT_TRUE(line.Command("NEWPASS1", "Password?"));
  EXPECT_EQ(LineBack(line.Take(), 1), "second time to be sure.");
  // The matching repeat ends the dialogue back at page 900's prompt.
  ASSERT_TRUE(line.Command("NEWPASS1", "P 900?"));
  EXPECT_TRUE(CheckAccount(service_.db(), "HRQ93861", "NEWPASS1"));
  EXPECT_FALSE(CheckAccount(service_.db(), "HRQ93861", "MOSSFERN"));
  Statement stored = service_.db().Prepare("SELECT hash FROM users WHERE user_id = 'HRQ93861'");
  ASSERT_TRUE(stored.Step());
  // The stored hash must not contain the new password as plain text.
  EXPECT_EQ(stored.Blob(0).find("NEWPASS1"), std::string::npos);

  // A second call logs on from scratch with the new password.
  CallDriver next(service_);
  EXPECT_TRUE(next.LogOn("HRQ93861,NEWPASS1", "P 1?"));
}

TEST_F(MemberPages, ThePasswordDialogueRefusesWithoutChangingAnything) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    const char* prompt;    // what follows the last answer
    const char* lastLine;  // the line before it
  };
  const Case cases[] = {
      {"wrong current", {"WRONG"}, "P 900?", "Your password has not been changed."},
      {"too long", {"MOSSFERN", "NINECHARS"}, "Password?", "It must be 8 or less characters."},
      {"a comma", {"MOSSFERN", "AB,CD"}, "Password?", "It must be 8 or less characters."},
      {"a blank", {"MOSSFERN", "AB CD"}, "Password?", "It must be 8 or less characters."},
      {"empty", {"MOSSFERN", ""}, "P 900?", "Your password has not been changed."},
      {"differ",
       {"MOSSFERN", "NEWPASS1", "NEWPASS2"},
       "P 900?",
       "Your password has not been changed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallDriver line(service_);
    ASSERT_TRUE(StartPasswordDialogue(line));
    // Every answer but the last must be met by another "Password?" prompt.
    for (std::size_t i = 0; i + 1 < c.answers.size(); ++i) {
      ASSERT_TRUE(line.Command(c.answers[i], "Password?"));
    }
    // Discards the earlier output so LineBack sees only the reply to the last answer.
    line.Take();
    ASSERT_TRUE(line.Command(c.answers.back(), c.prompt));
    EXPECT_EQ(LineBack(line.Take(), 1), c.lastLine);
    // The fixture's service is shared by all cases, so a change made by one case would also fail
    // every later one.
    EXPECT_TRUE(CheckAccount(service_.db(), "HRQ93861", "MOSSFERN"));
  }
}

TEST_F(MemberPages, TheCarrierCanDropRightAfterTheNewPasswordIsStored) {
  CallOptions options;
  options.dropAt = drop::kPassword;
  CallDriver line(service_, options);
  ASSERT_TRUE(StartPasswordDialogue(line));
  ASSERT_TRUE(line.Command("MOSSFERN", "Password?"));
  ASSERT_TRUE(line.Command("NEWPASS1", "Password?"));
  line.Take();
  line.Send("NEWPASS1\r");
  line.Run(1);
  EXPECT_TRUE(line.call().HungUp());
  // The confirmation never reaches the caller, yet the next line shows the new password already
  // stored.
  EXPECT_EQ(line.output().find("changed"), std::string::npos);
  EXPECT_TRUE(CheckAccount(service_.db(), "HRQ93861", "NEWPASS1"));
}

}  // namespace
}  // namespace quillon::orviad

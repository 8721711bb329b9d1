// The stored world: the seed file and its errors, the accounts, and what calls store
// surviving into later calls.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/database.h"
#include "core/mail_store.h"
#include "core/password.h"
#include "core/seed.h"
#include "core/service.h"
#include "core/world.h"
#include "service/call_driver.h"

namespace quillon::orviad {
namespace {

using testing::CallDriver;
using testing::SeedPath;

// Each byte becomes two lowercase hex digits, e.g. byte 0x0a becomes "0a". Looping over unsigned
// char keeps bytes of 0x80 and above from being printed as negative values. The three-character
// buffer holds the two digits and the terminator.
std::string Hex(const std::string& bytes) {
  std::string hex;
  char digits[3];
  for (unsigned char b : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    hex += digits;
  }
  return hex;
}

TEST(Seed, MalformedTextIsReportedWithItsLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c : {
           Case{"name: x\n", "line 1: expected \"key: value\""},
           Case{"[user\nid: A\n", "line 1: bad record header"},
           Case{"# comment\n\n[user]\nid A\n", "line 4: expected \"key: value\""},
           Case{"[user]\nid: A\nid: B\n", "line 3: field \"id\" given twice"},
       }) {
    std::vector<SeedRecord> records;
    std::string error;
    EXPECT_FALSE(ParseSeed(c.text, records, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// A key with an empty value followed by "|" lines makes a multi-line value. The one space after
// "|" is dropped and further spaces are kept, so "|   three" gives "  three". A bare "|" gives an
// empty line. Lines are joined by "\n" with no trailing one. SeedFileContent ends every line, the
// last included, with CR LF.
TEST(Seed, MultiLineValuesKeepTheirLines) {
  std::vector<SeedRecord> records;
  std::string error;
  ASSERT_TRUE(ParseSeed("[file]\ntext:\n| one\n|\n|   three\nname: A\n", records, error));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].fields["text"], "one\n\n  three");
  EXPECT_EQ(records[0].fields["name"], "A");
  EXPECT_EQ(SeedFileContent(records[0]), "one\r\n\r\n  three\r\n");
}

TEST(Seed, AnIncompleteRecordStoresNothing) {
  std::string path = ::testing::TempDir() + "bad_" + std::to_string(getpid()) + ".seed";
  std::ofstream(path) << "[user]\nid: A1\npassword: B\nname: C\n\n[guildhouse]\npage: 5\n";
  Service service(":memory:", path);
  EXPECT_FALSE(service.Ok());
  EXPECT_NE(service.Error().find("line 6: [guildhouse] needs \"name\""), std::string::npos)
      << service.Error();
  // No user row exists afterwards, so a failed seed leaves the database without even the records
  // that parsed well.
  EXPECT_FALSE(service.db().Prepare("SELECT 1 FROM users").Step());
  // A seed path that does not exist also leaves the service not Ok.
  Service missing(":memory:", path + ".absent");
  EXPECT_FALSE(missing.Ok());
  std::remove(path.c_str());
}

TEST(Seed, TheDemoWorldHasWhatTheProgramNeeds) {
  Service service(":memory:", SeedPath());
  ASSERT_TRUE(service.Ok()) << service.Error();
  Database& db = service.db();
  // The seed must hold at least one house without a library; page 420 is that one.
  Statement noLibrary = db.Prepare("SELECT has_library FROM guildhouses WHERE page = '420'");
  ASSERT_TRUE(noLibrary.Step());
  EXPECT_EQ(noLibrary.Int(0), 0);
  Statement houses = db.Prepare(
      "SELECT g.page, g.has_library,"
      " (SELECT COUNT(*) FROM library_files f WHERE f.page = g.page)"
      " FROM guildhouses g");
  int count = 0;
  while (houses.Step()) {
    ++count;
    std::string page = houses.Text(0);
    // For every house, having library files and having has_library set must agree.
    EXPECT_EQ(houses.Int(2) > 0, houses.Int(1) != 0) << page;
  }
  EXPECT_GE(count, 3);
  // The seeded account must have unread mail for the mail tests to find.
  EXPECT_GT(CountUnread(db, AddressOf(db, "HRQ93861")), 0);
  EXPECT_TRUE(db.Prepare("SELECT 1 FROM products").Step());
}

TEST(Accounts, PasswordsAreStoredHashedAndCheckedExactly) {
  // These are the standard SHA-256 digests of "" and "abc". The 1000-byte input spans many 64-byte
  // blocks, and only its first 16 hex digits are compared.
  EXPECT_EQ(Hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Hex(Sha256(std::string(1000, 'a'))).substr(0, 16), "41edece42d63e8d9");

  Service service(":memory:", SeedPath());
  Statement stored = service.db().Prepare("SELECT salt, hash FROM users WHERE user_id = ?");
  stored.Bind(1, std::string("HRQ93861"));
  ASSERT_TRUE(stored.Step());
  // The salt is 16 bytes, and the stored hash does not contain the password text.
  EXPECT_EQ(stored.Blob(0).size(), 16u);
  EXPECT_EQ(stored.Blob(1).find("MOSSFERN"), std::string::npos);
  // The user id is matched without regard to case, while the password must match exactly: another
  // case or a trailing space is refused. A shortened id and an id shaped like SQL are refused as
  // well.
  EXPECT_TRUE(CheckAccount(service.db(), "hrq93861", "MOSSFERN"));
  EXPECT_FALSE(CheckAccount(service.db(), "HRQ93861", "mossfern"));
  EXPECT_FALSE(CheckAccount(service.db(), "HRQ93861", "MOSSFERN "));
  EXPECT_FALSE(CheckAccount(service.db(), "HRQ9386", "MOSSFERN"));
  EXPECT_FALSE(CheckAccount(service.db(), "' OR 1=1 --", "x"));
}

TEST(World, WhatACallStoresIsThereOnTheNextCall) {
  // A file database outlives the first Service, so the second one opens what the first call
  // stored. The remove first makes sure the first Service seeds a new file.
  std::string path = ::testing::TempDir() + "world_" + std::to_string(getpid()) + ".db";
  std::remove(path.c_str());
  {
    Service service(path, SeedPath());
    ASSERT_TRUE(service.Ok()) << service.Error();
    CallDriver line(service);
    ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,98", "P 98?"));
    ASSERT_TRUE(line.Command("ENTER", ">"));
    ASSERT_TRUE(line.Command("Keep the lights on.", ">"));
    ASSERT_TRUE(line.Command("*S", "P 98?"));
  }
  {
    // A seeded database needs no seed file any more, and is not seeded twice.
    Service service(path, "/nonexistent/seed");
    ASSERT_TRUE(service.Ok()) << service.Error();
    Statement users = service.db().Prepare("SELECT COUNT(*) FROM users");
    ASSERT_TRUE(users.Step());
    // Four users show the seed ran only once, on the first open.
    EXPECT_EQ(users.Int(0), 4);
    CallDriver line(service);
    ASSERT_TRUE(line.LogOn("HRQ93861,MOSSFERN,98", "P 98?"));
    // Take drops the logon text so the LIST output is checked alone.
    line.Take();
    ASSERT_TRUE(line.Command("LIST", "P 98?"));
    EXPECT_NE(line.output().find("Keep the lights on."), std::string::npos);
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace quillon::orviad

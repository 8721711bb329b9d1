// The address list: entries stored in order on the file's bytes, through a temporary file beside
// the list; the form that stores a message's author from the reader; the picker.
#include <gtest/gtest.h>

#include <filesystem>

#include "mail/address_list.h"
#include "mail/address_screens.h"
#include "mail/outgoing_fixture.h"
#include "ui/colours.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;

// Three entries, each an address padded to 14 columns before the name and a line of other
// information indented by two. The first entry takes 23 + 14 = 37 bytes, which a test below cuts
// off.
constexpr const char* kList =
    "BXT11111      Sam Orr\r\n  telescopes\r\n"
    "KPL20417      [Ada Whitcombe]\r\n  club secretary\r\n"
    "ZZZ00001      Zed\r\n  \r\n";

// Each case saves one entry over the list's bytes and compares the whole file after. An address is
// written in 14 columns, so AAA is followed by eleven spaces. One longer than 12 characters keeps
// its first 12 and two spaces.
TEST_F(OutgoingTest, SaveAddressKeepsTheListInOrder) {
  struct Case {
    const char* name;
    std::string before;
    std::string address, givenName, other;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"a missing list", "", "KPL20417", "Ada", "secretary",
       "KPL20417      Ada\r\n  secretary\r\n"},
      {"between two, the ones before in the normal form and the rest unchanged",
       "AAA  First\r\n  one\r\nMMM   Middle\r\n  x\r\nZZZ Last\r\n  z\r\n", "CCC", "Cee", "",
       "AAA           First\r\n  one\r\nCCC           Cee\r\n  \r\n"
       "MMM           Middle\r\n  x\r\nZZZ Last\r\n  z\r\n"},
      {"a name in brackets is replaced", kList, "KPL20417", "Ada Whitcombe", "treasurer",
       "BXT11111      Sam Orr\r\n  telescopes\r\n"
       "KPL20417      Ada Whitcombe\r\n  treasurer\r\n"
       "ZZZ00001      Zed\r\n  \r\n"},
      {"a plain name is kept, the other information replaced", kList, "BXT11111", "[Samuel]",
       "mirrors",
       "BXT11111      Sam Orr\r\n  mirrors\r\n"
       "KPL20417      [Ada Whitcombe]\r\n  club secretary\r\n"
       "ZZZ00001      Zed\r\n  \r\n"},
      {"an address longer than 12 characters is cut", "", "ABCDEFGHIJKLMNOP", "Long", "",
       "ABCDEFGHIJKL  Long\r\n  \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from its own list, with no file at all for an empty before text.
    dos::DeleteFile("ADDRESS.TXT");
    if (!c.before.empty()) {
      ASSERT_EQ(dos::WriteWholeFile("ADDRESS.TXT", c.before), dos::kOk);
    }
    EXPECT_TRUE(SaveAddress(c.address, c.givenName, c.other));
    EXPECT_EQ(FileText("ADDRESS.TXT"), c.after);
  }
  // These run on the file the last case left, then on kList. Only a whole address finds its other
  // information, so the prefix KPL2041 finds nothing.
  EXPECT_EQ(FindOtherInfo("ABCDEFGHIJKL"), "");
  dos::WriteWholeFile("ADDRESS.TXT", kList);
  EXPECT_EQ(FindOtherInfo("KPL20417"), "club secretary");
  EXPECT_EQ(FindOtherInfo("KPL2041"), "");
}

// The list lives in a subdirectory named by Config.AddressFile. The temporary file is made and
// removed again, so neither the current directory nor LISTS keeps one.
TEST_F(OutgoingTest, TheListIsRewrittenBesideItselfAndKeptWhenThatFails) {
  std::filesystem::create_directory(drive.Path() / "LISTS");
  settings::Config.AddressFile = "C:\\LISTS\\ADDRESS.TXT";
  ASSERT_EQ(dos::WriteWholeFile(settings::Config.AddressFile, kList), dos::kOk);
  EXPECT_TRUE(SaveAddress("CCC", "Cee", ""));
  EXPECT_FALSE(dos::FileExists("_TEMP_.$$$"));
  EXPECT_FALSE(dos::FileExists("C:\\LISTS\\_TEMP_.$$$"));
  EXPECT_NE(FileText(settings::Config.AddressFile).find("CCC"), std::string::npos);

  // The temporary file cannot be made: the list stays whole.
  const std::string before = FileText(settings::Config.AddressFile);
  // A directory under the temporary name stops the file from being made, so SaveAddress returns
  // false and the list's bytes are unchanged.
  std::filesystem::create_directory(drive.Path() / "LISTS" / "_TEMP_.$$$");
  EXPECT_FALSE(SaveAddress("DDD", "Dee", ""));
  EXPECT_EQ(FileText(settings::Config.AddressFile), before);
}

TEST_F(OutgoingTest, TheReaderStoresTheAuthorKnownOrNew) {
  // The list without its first entry, so BXT11111 is new to it. Ctrl-L on the board's message
  // opens the form for Ada, who is known with a bracketed name.
  ASSERT_EQ(dos::WriteWholeFile("ADDRESS.TXT", std::string(kList).substr(37)), dos::kOk);
  WriteBoard();
  Key("\x0c");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("OV Mail: KPL20417"));
    EXPECT_TRUE(fake.ScreenContains("   Name: [Ada Whitcombe]"));
    EXPECT_TRUE(fake.ScreenContains("  Other: club secretary"));
    EXPECT_TRUE(fake.ScreenContains("Save address"));
  });
  Key("treasurer");  // the form starts in "Other"
  Esc();
  // Right goes to a message by BXT11111. That author is stored with the name in brackets and
  // placed before KPL20417.
  Scan(platform::scan::kRight);
  Key("\x0c");  // a new author
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("OV Mail: BXT11111")); });
  Key("mirrors");
  Esc();
  Scan(platform::scan::kLeft);
  Key("\x0c");  // Ada once more, abandoned
  // Ctrl-A abandons this form, so Ada keeps treasurer.
  Key("\x01");
  Esc();
  ReadMessagesOffline(false);
  EXPECT_EQ(FileText("ADDRESS.TXT"),
            "BXT11111      [Sam Orr]\r\n  mirrors\r\n"
            "KPL20417      [Ada Whitcombe]\r\n  treasurer\r\n"
            "ZZZ00001      Zed\r\n  \r\n");
}

// A letter's author is the address and the name of its "From:" line.
TEST_F(OutgoingTest, TheReaderTakesALettersAuthorFromItsFromLine) {
  // The letter's From line gives the name without brackets. The form is abandoned, so no list file
  // is made.
  WriteMail();
  Key("\x0c");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("OV Mail: KPL20417"));
    EXPECT_TRUE(fake.ScreenContains("   Name: Ada Whitcombe"));
  });
  Key("\x01");  // abandoned
  Esc();
  ReadMessagesOffline(false);
  EXPECT_FALSE(dos::FileExists(settings::Config.AddressFile));
}

// The picker first shows the first entry. Searching for secre matches KPL20417 through its other
// information, and Ctrl-U appends the found address after a comma.
TEST_F(OutgoingTest, ThePickerSearchesNamesAndOtherInformationAndAppends) {
  ASSERT_EQ(dos::WriteWholeFile("ADDRESS.TXT", kList), dos::kOk);
  std::string field = "QQQ";
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Address found: BXT11111")); });
  Key("secre\r");
  fake.Then([&] {
    EXPECT_TRUE(fake.ScreenContains("Address found: KPL20417"));
    EXPECT_EQ(Cell(27, 11).attr, ui::Colour(ui::kFormValueColour));
  });
  Key("\x15");  // Ctrl-U: used, and on to the next match (none: it stays)
  Key("\x15");  // already in the field: nothing added
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("    Addresses: QQQ,KPL20417")); });
  Key("\x18");  // an empty search matches every entry, in turn
  Key("\r");
  // With the empty search, Enter goes on from KPL20417 to ZZZ00001.
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Address found: ZZZ00001")); });
  Key("\x15");
  Esc();
  PickAddress(field, 60);
  EXPECT_EQ(field, "QQQ,KPL20417,ZZZ00001");

  // The 55 characters plus a comma and the eight of BXT11111 make 64, over the width of 60, so the
  // address is refused and the field kept.
  field = std::string(55, 'A');
  Key("\x15");
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Address too long to fit on line.")); });
  Key(" ");
  Esc();
  PickAddress(field, 60);
  EXPECT_EQ(field, std::string(55, 'A'));

  // A field already at 60 characters leaves no room. The picker gives its notice and returns after
  // one key, without Esc.
  field = std::string(60, 'A');
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("There is no room on the line to")); });
  Key(" ");
  PickAddress(field, 60);
  // With no list file the picker reports it and leaves the field empty.
  dos::DeleteFile("ADDRESS.TXT");
  field.clear();
  fake.Then([&] { EXPECT_TRUE(fake.ScreenContains("Cannot open address list file")); });
  Key(" ");
  PickAddress(field, 60);
  EXPECT_EQ(field, "");
}

}  // namespace
}  // namespace quillon::mail

// The outgoing-items file: the 396-byte record at its offsets, a chain of every kind of item
// written and read back, damaged files, the append that never loses an item, the tidy-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mail/outgoing_file.h"
#include "mail/outgoing_item.h"
#include "platform/dos_files.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"
#include "ui/record_codec.h"
#include "ui/ui_fixture.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;

// A length-prefixed string in a field of capacity bytes.
std::string Field(const std::string& text, size_t capacity) {
  // The length comes in the first byte, then the text, padded with zeros to capacity + 1 bytes in
  // all; for example, Field("1021", 9) is 10 bytes.
  std::string bytes(1, static_cast<char>(text.size()));
  bytes += text;
  bytes.resize(capacity + 1, '\0');
  return bytes;
}

std::string Le32(int32_t v) {
  // The expected integers are built with the same record writer the codec uses.
  ui::RecordWriter w;
  w.I32(v);
  return w.Bytes();
}
std::string Le16(int16_t v) {
  ui::RecordWriter w;
  w.I16(v);
  return w.Bytes();
}

TEST(OutgoingItemRecord, FieldsLieAtTheirOffsets) {
  OutgoingItem item;
  item.active = true;
  item.nextItem = 0x01020304;
  item.text = std::string(26, 'h');
  item.isMail = true;
  item.toAddress = "KPL20417";
  item.firstTo = "KPL20417";
  item.ccList = "BXT11111,ABC";
  item.subject = "Lenses";
  item.firstSubject = "Lenses";
  item.category = -2;
  item.topic = 300;
  item.fileName = "C:\\UP\\A.ZIP";
  item.itemNumber = "1021";
  item.isForward = false;
  item.mailOnly = true;
  item.topicName = "Collimating";

  // Offsets: the active flag at 0, nextItem at 1 to 4, 26 text bytes, then three flags at 31 to
  // 33. The three 61-byte address fields end at 217, where the subject starts. The two 31-byte
  // subject fields end at 279, category and topic end at 283, the file name ends at 344, and the
  // item number ends at 354. isForward sits at 354, mailOnly at 355, and the 40-byte topic name
  // brings the total to 396.
  std::string expected = "\x01" + Le32(0x01020304) + std::string(26, 'h') +
                         std::string("\x01\x00\x00", 3) + Field("KPL20417", 60) +
                         Field("KPL20417", 60) + Field("BXT11111,ABC", 60) + Field("Lenses", 30) +
                         Field("Lenses", 30) + Le16(-2) + Le16(300) + Field("C:\\UP\\A.ZIP", 60) +
                         Field("1021", 9) + std::string("\x00\x01", 2) + Field("Collimating", 39);
  ASSERT_EQ(expected.size(), kOutgoingItemSize);
  EXPECT_EQ(EncodeOutgoingItem(item), expected);
  EXPECT_EQ(DecodeOutgoingItem(expected), item);
}

TEST(OutgoingItemRecord, AnyNonZeroFlagReadsTrueAndLongFieldsAreCut) {
  std::string bytes(kOutgoingItemSize, '\0');
  // Flags are tested as non-zero, so 7 and 0xFF both read as true.
  bytes[0] = 7;                         // active
  bytes[354] = '\xff';                  // isForward
  // A length byte of 200 in the 30-byte subject field is cut to kSubjectLength on decoding.
  bytes[217] = static_cast<char>(200);  // a subject length beyond its field
  OutgoingItem item = DecodeOutgoingItem(bytes);
  EXPECT_TRUE(item.active);
  EXPECT_TRUE(item.isForward);
  EXPECT_EQ(item.subject.size(), kSubjectLength);

  item.toAddress = std::string(70, 'A');
  // Encoding keeps only the first 60 characters of a 70-character address.
  EXPECT_EQ(DecodeOutgoingItem(EncodeOutgoingItem(item)).toAddress, std::string(60, 'A'));
}

TEST(OutgoingItemRecord, KindFollowsTheFlagsInOrder) {
  struct Case {
    const char* name;
    bool isForward, isMail, isNewTopic, isLibrary;
    int16_t topic;
    ItemKind kind;
  };
  // The cases are checked in this order: forward, then mail, then a new topic, then library, where
  // topic 0 is an upload and any other topic a search; anything else is a board reply.
  const std::vector<Case> cases = {
      {"forward wins over mail", true, true, false, false, 0, ItemKind::Forward},
      {"letter wins over topic", false, true, true, true, 1, ItemKind::Letter},
      {"new topic", false, false, true, true, 0, ItemKind::NewTopic},
      {"upload", false, false, false, true, 0, ItemKind::Upload},
      {"search", false, false, false, true, 1, ItemKind::LibrarySearch},
      {"board reply", false, false, false, false, 7, ItemKind::BoardReply},
  };
  for (const Case& c : cases) {
    OutgoingItem item;
    item.isForward = c.isForward;
    item.isMail = c.isMail;
    item.isNewTopic = c.isNewTopic;
    item.isLibrary = c.isLibrary;
    item.topic = c.topic;
    EXPECT_EQ(KindOf(item), c.kind) << c.name;
  }
}

class OutgoingFileTest : public ui::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    settings::GuildHouses.GuildHouseCount = 1;
    settings::GuildHouses.Entry(1).WorkFileBase = "PCPROG";
    settings::state = settings::State{};
    settings::state.CurrentGuildHouse = 1;
  }
  std::string Bytes(const std::string& name = "PCPROG.REP") {
    std::string bytes;
    dos::ReadWholeFile(name, bytes);
    return bytes;
  }
  // Returns the byte position AppendItem reports for the new record, or -1 if it reports none.
  int64_t Append(OutgoingItem item, const std::string& text,
                 AppendResult expected = AppendResult::Appended) {
    int64_t position = -1;
    EXPECT_EQ(AppendItem(item, text, "PCPROG.REP", position), expected);
    return position;
  }
  // This is the current entry's outgoing flag. TidyOutgoingItems sets it while an active item
  // remains and clears it once the file is gone.
  bool& Waiting() { return settings::GuildHouses.Entry(1).ActivityFlags[settings::kOutgoingFlag]; }

  quillon::testing::TempDrive drive{fake, "quillon-outgoing-file"};
};

// One item of every kind, as the forms fill them.
std::vector<std::pair<OutgoingItem, std::string>> EveryKind() {
  // Other tests pick items by index: 1 is a letter, 3 an upload, 5 a board reply and 6 a mail-only
  // item.
  std::vector<std::pair<OutgoingItem, std::string>> items(7);
  OutgoingItem& forward = items[0].first;
  forward.isForward = forward.isMail = true;
  forward.itemNumber = "1021";
  forward.toAddress = "BXT11111";
  OutgoingItem& letter = items[1].first;
  letter.isMail = letter.mailOnly = true;
  letter.toAddress = letter.firstTo = "KPL20417";
  letter.subject = letter.firstSubject = "Lenses";
  letter.itemNumber = "1021";
  letter.fileName = "C:\\NOTES.TXT";
  items[1].second = "\x14\r\n\r\n*ACC,BXT11111\r\n\x14\r\nThanks.\r\n";
  OutgoingItem& topic = items[2].first;
  topic.isNewTopic = true;
  topic.category = 3;
  topic.topicName = "Dark sky sites";
  items[2].second = "\x14\r\nWhere to go\r\n\x14\r\n\x04\r\n\x14\r\nAny ideas?\r\n";
  OutgoingItem& upload = items[3].first;
  upload.isLibrary = true;
  upload.category = 2;
  upload.fileName = "C:\\UP\\STARS.ZIP";
  upload.subject = "STARS.ZIP";
  upload.toAddress = "STARS";
  upload.firstTo = "CATALOG";
  upload.ccList = "A star catalogue";
  items[3].second = "\x14\r\nBright stars.\r\n";
  OutgoingItem& search = items[4].first;
  search.isLibrary = true;
  search.topic = 1;
  search.toAddress = "TELESCOPE";
  search.ccList = "30";
  items[4].second = "\x14\r\n\r\n";
  OutgoingItem& reply = items[5].first;
  reply.category = 2;
  reply.topic = 1;
  reply.toAddress = reply.firstTo = "KPL20417";
  items[5].second = "\x14\r\nA laser, then.\r\n";
  OutgoingItem& byMail = items[6].first;
  byMail.isMail = byMail.mailOnly = true;
  byMail.toAddress = "ZZZ";
  items[6].second = "Category 2 \r\n\x14\r\n";
  return items;
}

TEST_F(OutgoingFileTest, ItemsOfEveryKindReadBackFieldByField) {
  const auto items = EveryKind();
  size_t size = 0;
  for (const auto& [item, text] : items) {
    // Each record lands at the file's size so far: the forward has no text, so the letter's record
    // starts at 396.
    EXPECT_EQ(Append(item, text), static_cast<int64_t>(size));
    size += kOutgoingItemSize + text.size();
  }
  const std::string bytes = Bytes();
  ASSERT_EQ(bytes.size(), size);

  OutgoingChain chain = ReadOutgoingChain(bytes);
  EXPECT_FALSE(chain.damaged);
  ASSERT_EQ(chain.items.size(), items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const ChainItem& got = chain.items[i];
    OutgoingItem want = items[i].first;
    want.active = true;
    // Reading back, each record shows as active, with nextItem holding the next record's position;
    // the last record's nextItem is 0.
    want.nextItem = i + 1 < items.size() ? static_cast<int32_t>(chain.items[i + 1].position) : 0;
    EXPECT_EQ(got.record, want) << "item " << i;
    EXPECT_EQ(bytes.substr(got.position, kOutgoingItemSize), EncodeOutgoingItem(want));
    EXPECT_EQ(bytes.substr(got.TextStart(), got.textEnd - got.TextStart()), items[i].second)
        << "item " << i;
  }
  EXPECT_EQ(chain.items[0].TextStart(), chain.items[1].position);  // a forward has no text
}

// A damaged file gives its whole items and is not appended to as it is; repaired, it keeps its
// whole items alone (the last ending the chain), its damaged part is added to PCPROG.BAD, and
// it takes new items again. Where the damaged part cannot be kept, nothing changes.
TEST_F(OutgoingFileTest, DamagedFilesKeepTheirWholeItemsAndTheDamagedPartAside) {
  Append(EveryKind()[5].first, "\x14\r\nfirst\r\n");
  const int64_t second = Append(EveryKind()[1].first, "\x14\r\nsecond\r\n");
  Append(EveryKind()[3].first, "\x14\r\nthird\r\n");
  const std::string sound = Bytes();
  const OutgoingChain whole = ReadOutgoingChain(sound);
  ASSERT_EQ(whole.items.size(), 3u);
  const int64_t third = whole.items[2].position;

  struct Case {
    const char* name;
    std::string bytes;
    size_t wholeItems;
  };
  // Rewrites the nextItem field of the record at position at so that it points to a new position.
  auto pointing = [&](int64_t at, int32_t to) {
    std::string bytes = sound;
    bytes.replace(at + kNextItemOffset, 4, Le32(to));
    return bytes;
  };
  // The number of whole items follows where the chain breaks. A pointer past the end or into its
  // own record, written in the second record, keeps only the first item. A pointer backwards or a
  // loop, written in the third record, keeps two. 200 bytes is less than one 396-byte record, so
  // nothing is whole.
  const std::vector<Case> cases = {
      {"the last record cut short", sound.substr(0, third + 100), 2},
      {"a pointer past the end", pointing(second, static_cast<int32_t>(sound.size()) + 10), 1},
      {"a pointer backwards", pointing(third, 10), 2},
      {"a pointer into its own record", pointing(second, static_cast<int32_t>(second) + 5), 1},
      {"a loop back to the second record", pointing(third, static_cast<int32_t>(second)), 2},
      {"less than a record", sound.substr(0, 200), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutgoingChain chain = ReadOutgoingChain(c.bytes);
    EXPECT_TRUE(chain.damaged);
    EXPECT_EQ(chain.items.size(), c.wholeItems);
    const size_t wholeSize =
        chain.items.empty() ? 0 : static_cast<size_t>(chain.items.back().textEnd);

    ASSERT_EQ(dos::WriteWholeFile("PCPROG.REP", c.bytes), dos::kOk);
    // A damaged file refuses the append and is left byte for byte as it was.
    Append(EveryKind()[6].first, "new\r\n", AppendResult::Damaged);
    EXPECT_EQ(Bytes(), c.bytes);
    // Even with no active item among the whole ones, the rest is kept.
    for (const ChainItem& item : chain.items) SetItemActive("PCPROG.REP", item.position, false);
    // The damaged part still has to be kept, so tidying leaves the file in place and the flag set.
    TidyOutgoingItems();
    EXPECT_TRUE(dos::FileExists("PCPROG.REP"));
    EXPECT_TRUE(Waiting());

    // The damaged part cannot be kept: the file stays as it is.
    ASSERT_EQ(dos::WriteWholeFile("PCPROG.REP", c.bytes), dos::kOk);
    // A directory in PCPROG.BAD's place means the damaged part cannot be written there.
    std::filesystem::create_directory(drive.Root() + "/PCPROG.BAD");
    EXPECT_EQ(RepairOutgoingItems("PCPROG.REP", chain), DamagedFileMessage("PCPROG.REP"));
    EXPECT_EQ(Bytes(), c.bytes);
    std::filesystem::remove(drive.Root() + "/PCPROG.BAD");

    // Repaired: nothing is lost, what is whole stays in place.
    ASSERT_EQ(dos::WriteWholeFile("PCPROG.BAD", "before"), dos::kOk);
    EXPECT_EQ(RepairOutgoingItems("PCPROG.REP", chain),
              "File PCPROG.REP was damaged: its whole items are kept, and its damaged part was "
              "moved to PCPROG.BAD.");
    // The damaged part is everything after the last whole item's text end.
    EXPECT_EQ(Bytes("PCPROG.BAD"), "before" + c.bytes.substr(wholeSize));
    // The repair updates the chain it is given: damaged is cleared, and the same items stay.
    EXPECT_FALSE(chain.damaged);
    ASSERT_EQ(chain.items.size(), c.wholeItems);
    // With no whole item left, the file is removed.
    EXPECT_EQ(dos::FileExists("PCPROG.REP"), c.wholeItems > 0);
    const std::string repaired = Bytes();
    EXPECT_EQ(repaired.size(), wholeSize);
    for (size_t i = 0; i < c.wholeItems; ++i) {
      EXPECT_EQ(chain.items[i].position, whole.items[i].position);
      // Positions stay the same, and the last kept item's nextItem becomes 0 so that it ends the
      // chain.
      EXPECT_EQ(chain.items[i].record.nextItem,
                i + 1 < c.wholeItems ? whole.items[i].record.nextItem : 0);
    }
    const int64_t added = Append(EveryKind()[6].first, "new\r\n");
    // A new item goes on at the end of the repaired file, at wholeSize.
    EXPECT_EQ(added, static_cast<int64_t>(wholeSize));
    EXPECT_FALSE(ReadOutgoingChain(Bytes()).damaged);
    dos::DeleteFile("PCPROG.BAD");
  }
}

TEST_F(OutgoingFileTest, AnEmptyFileStartsAfreshAndAMissingOneIsCreated) {
  ASSERT_EQ(dos::WriteWholeFile("PCPROG.REP", ""), dos::kOk);
  EXPECT_TRUE(ReadOutgoingChain("").items.empty());
  EXPECT_FALSE(ReadOutgoingChain("").damaged);
  // An empty file is an empty, undamaged chain, so the first record goes at 0.
  EXPECT_EQ(Append(EveryKind()[5].first, "x\r\n"), 0);
  dos::DeleteFile("PCPROG.REP");
  EXPECT_EQ(Append(EveryKind()[5].first, "x\r\n"), 0);
  // The missing file is created holding one record and three text bytes: 396 + 3.
  EXPECT_EQ(Bytes().size(), kOutgoingItemSize + 3);
}

TEST_F(OutgoingFileTest, TidyUpDeletesAFileWithoutActiveItemsOnly) {
  const int64_t first = Append(EveryKind()[5].first, "a\r\n");
  const int64_t second = Append(EveryKind()[3].first, "b\r\n");
  Waiting() = false;
  ASSERT_TRUE(SetItemActive("PCPROG.REP", first, false));
  const std::string before = Bytes();
  // SetItemActive clears the record's first byte, which is the active flag.
  EXPECT_EQ(static_cast<uint8_t>(before[first]), 0);
  TidyOutgoingItems();
  // Another item is still active, so the file stays byte for byte and the flag is set again.
  EXPECT_EQ(Bytes(), before);  // inactive items stay beside an active one
  EXPECT_TRUE(Waiting());

  ASSERT_TRUE(SetItemActive("PCPROG.REP", second, false));
  TidyOutgoingItems();
  // Once no item is active, the tidy-up deletes the file and clears the flag.
  EXPECT_FALSE(dos::FileExists("PCPROG.REP"));
  EXPECT_FALSE(Waiting());

  Waiting() = true;
  TidyOutgoingItems();  // a missing file
  EXPECT_FALSE(Waiting());
}

TEST_F(OutgoingFileTest, TheMailSectionUsesMailRep) {
  settings::state.CurrentGuildHouse = settings::kMailEntry;
  // The mail entry's outgoing file is MAIL.REP, where other entries here use their work-file base.
  EXPECT_EQ(OutgoingItemsFile(), "MAIL.REP");
}

}  // namespace
}  // namespace quillon::mail

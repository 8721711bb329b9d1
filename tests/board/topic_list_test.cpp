/*
 * Tests the topic list file and the global topic list built from it. The file is a 2040-byte
 * header of 30 category names at 68 bytes each, then topic records of 45 bytes each. Tests cover
 * the encoding, loading into `topics`, lookup by category and topic, saving and freeing. They run
 * on a fake platform with one guild house whose work file base gives the file name ASTRO.TOP.
 * Damaged files are loaded as far as they are sound, and their notice is dismissed by a typed
 * space.
 */
#include "board/topic_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"

namespace quillon::board {
namespace {

namespace dos = platform::dos;

class TopicListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake must be current before any file call, and `TearDown` detaches it only after the
    // list is cleared.
    platform::SetCurrent(&fake);
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    settings::GuildHouses.GuildHouseCount = 1;
    settings::GuildHouses.Entry(1).WorkFileBase = "ASTRO";
    settings::state = settings::State{};
    settings::state.CurrentGuildHouse = 1;
    // The topic list is global, so each test starts from an empty one.
    InitialiseTopicList();
  }
  void TearDown() override {
    InitialiseTopicList();
    platform::SetCurrent(nullptr);
  }
  std::string FileText(const std::string& name) {
    std::string bytes;
    dos::ReadWholeFile(name, bytes);
    return bytes;
  }

  platform::FakePlatform fake;
  // Declared after `fake` so that `fake` is already constructed when the drive is built on it;
  // `drive.Root()` is where files such as ASTRO.TOP land.
  quillon::testing::TempDrive drive{fake, "quillon-topics"};
  // Ordered by category, then topic; topic 65535 is the largest that fits the record's two topic
  // bytes.
  const std::vector<TopicRecord> records_ = {{"Jupiter", 1, 1, 0, kNoUsualMark},
                                             {"First night out", 1, 2, 0, kUsuallyReadNew},
                                             {"Collimating", 2, 1, 0, kNoUsualMark},
                                             {"Hollins Farm party", 3, 1, 1, kUsuallyIgnored},
                                             {"Big numbers", 3, 65535, 0, kNoUsualMark}};
};

TEST_F(TopicListTest, TheFileHoldsTheCategoryNamesThenRecordsOf45Bytes) {
  CategoryNameTable names;
  names[1] = "General Observing";
  names[30] = std::string(70, 'x');  // cut to 67
  std::string bytes = EncodeTopicList(names, records_);
  // 30 name slots of 68 bytes (a length byte plus 67 characters) make 2040, then five records of
  // 45.
  ASSERT_EQ(bytes.size(), 2040u + 5 * 45);
  EXPECT_EQ(bytes.substr(0, 18), "\x11General Observing");
  // Category k's slot starts at (k - 1) * 68, so byte 68 is category 2's length byte, zero because
  // it has no name.
  EXPECT_EQ(bytes[68], '\0');
  // Category 30's slot at 29 * 68 holds the 70-character name cut to 67.
  EXPECT_EQ(static_cast<uint8_t>(bytes[29 * 68]), 67);
  // Record 4: the name in 40 bytes, category, topic (little-endian), closed, usual mark.
  std::string record = bytes.substr(2040 + 3 * 45, 45);
  EXPECT_EQ(record.substr(0, 19), "\x12Hollins Farm party");
  EXPECT_EQ(record.substr(19, 21), std::string(21, '\0'));
  // Category 3, topic 1 as the bytes 01 00, closed 1, then the record's `kUsuallyIgnored` mark.
  EXPECT_EQ(record.substr(40), std::string("\x03\x01\x00\x01I", 5));
  EXPECT_EQ(DecodeTopicRecord(record), records_[3]);
  EXPECT_EQ(DecodeCategoryNames(bytes)[30], std::string(67, 'x'));
}

TEST_F(TopicListTest, LoadFindSaveAndFree) {
  CategoryNameTable names;
  names[2] = "Telescopes";
  ASSERT_EQ(dos::WriteWholeFile("ASTRO.TOP", EncodeTopicList(names, records_) + "partial"),
            dos::kOk);
  // The check runs when the notice waits for a key; seven bytes is less than one 45-byte record.
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("ASTRO.TOP is damaged: it ends in 7 ")); });
  fake.TypeText(" ");
  ASSERT_TRUE(LoadTopicList());
  EXPECT_EQ(topics.TopicCount(), 5);
  EXPECT_EQ(topics.CategoryNames[2], "Telescopes");
  for (const TopicRecord& record : records_) {
    EXPECT_EQ(FindTopic(record.category, record.topic), record);
  }
  // A topic the list does not hold gives an empty record, not its neighbour.
  for (auto [category, topic] : {std::pair{1, 3}, {0, 0}, {2, 0}, {3, 2}, {4, 1}, {31, 1}}) {
    EXPECT_EQ(FindTopic(category, topic), TopicRecord{}) << category << "," << topic;
  }

  // The records go back over the file's records; the trailing bytes are cut.
  topics.TopicTable[0].usualMark = kUsuallyIgnored;
  // The save rewrites the loaded records and drops the 7 trailing bytes.
  SaveTopicList();
  std::vector<TopicRecord> expected = records_;
  expected[0].usualMark = kUsuallyIgnored;
  EXPECT_EQ(FileText("ASTRO.TOP"), EncodeTopicList(names, expected));

  FreeTopicList();
  EXPECT_FALSE(topics.TopicListLoaded);
  EXPECT_EQ(topics.TopicCount(), 0);
  EXPECT_EQ(topics.CategoryNames[2], "Telescopes");  // the names stay
  EXPECT_EQ(FindTopic(1, 1), TopicRecord{});
}

TEST_F(TopicListTest, AMissingFileIsAnEmptyListAndAnUnreadableOneIsNotLoaded) {
  topics.CategoryNames[5] = "left from another GuildHouse";
  EXPECT_TRUE(LoadTopicList());
  EXPECT_EQ(topics.TopicCount(), 0);
  EXPECT_EQ(topics.CategoryNames[5], "");
  FreeTopicList();

  // A directory under the file's name makes ASTRO.TOP exist but fail to read.
  std::filesystem::create_directory(drive.Root() + "/ASTRO.TOP");
  EXPECT_FALSE(LoadTopicList());
  EXPECT_FALSE(topics.TopicListLoaded);
  SaveTopicList();  // nothing to write over
  EXPECT_TRUE(std::filesystem::is_directory(drive.Root() + "/ASTRO.TOP"));
}

TEST_F(TopicListTest, ADamagedShortFileGivesTheNamesItHolds) {
  CategoryNameTable names;
  names[1] = "General";
  // 100 bytes hold all of category 1's slot but only part of category 2's.
  ASSERT_EQ(dos::WriteWholeFile("ASTRO.TOP", EncodeCategoryNames(names).substr(0, 100)), dos::kOk);
  fake.Then([this] { EXPECT_TRUE(fake.ScreenContains("ASTRO.TOP is damaged: its header")); });
  fake.TypeText(" ");
  ASSERT_TRUE(LoadTopicList());
  EXPECT_EQ(topics.CategoryNames[1], "General");
  EXPECT_EQ(topics.CategoryNames[2], "");
  EXPECT_EQ(topics.TopicCount(), 0);
}

// Each way a record or a category name can be damaged is left out, with one notice that says
// how much; the sound records around them stay in order.
TEST_F(TopicListTest, RecordsAndNamesThatFailTheChecksAreLeftOutWithANotice) {
  CategoryNameTable names;
  names[1] = "General Observing";
  names[2] = "Telescopes";
  std::string bytes = EncodeCategoryNames(names);
  // A length of 90 exceeds the 67 characters a slot can hold.
  bytes[68] = static_cast<char>(90);  // category 2's name longer than its slot
  names[3] = "Star\x1b[2Jparties";
  bytes.replace(2 * 68, 68, EncodeCategoryNames(names).substr(2 * 68, 68));  // an escape
  auto damaged = [](TopicRecord record, size_t at, char byte) {
    std::string r = EncodeTopicRecord(record);
    r[at] = byte;
    return r;
  };
  const TopicRecord late{"Late", 4, 9, 0, kNoUsualMark};
  // Offsets: 0 is the name's length byte, 2 falls inside the name, 40 is the category, 41 is the
  // topic's low byte (topic 9 becomes 0), 43 is closed, 44 is the usual mark.
  bytes += EncodeTopicRecord(records_[0]) + damaged(late, 0, 60) +  // name longer than 39
           damaged(late, 2, '\a') +                                 // a bell in the name
           damaged(late, 40, static_cast<char>(245)) +              // category 245
           damaged(late, 40, 0) +                                   // category 0
           damaged(late, 41, 0) +                                   // topic 0
           damaged(late, 43, 2) +                                   // closed neither 0 nor 1
           damaged(late, 44, 'X') +                                 // no usual mark
           EncodeTopicRecord(records_[2]) +
           EncodeTopicRecord(records_[1]) +  // before the one ahead of it
           EncodeTopicRecord(records_[2]) +  // the same topic again
           EncodeTopicRecord(records_[3]);
  ASSERT_EQ(dos::WriteWholeFile("ASTRO.TOP", bytes), dos::kOk);

  CategoryNameTable read;
  std::vector<TopicRecord> records;
  std::string problem;
  // Damage does not fail the read; it is reported through `problem`.
  ASSERT_EQ(ReadTopicListFile("ASTRO.TOP", read, records, &problem), dos::kOk);
  // `records_[1]` (1,2) comes after (2,1), so it is out of order and dropped, and the second (2,1)
  // is a duplicate. Together with the seven damaged records that makes nine.
  EXPECT_EQ(records, (std::vector<TopicRecord>{records_[0], records_[2], records_[3]}));
  EXPECT_EQ(read[1], "General Observing");
  EXPECT_EQ(read[2], "");
  EXPECT_EQ(read[3], "");
  EXPECT_EQ(problem, "2 category names are not used; 9 topics fail the checks and are not used");
}

}  // namespace
}  // namespace quillon::board

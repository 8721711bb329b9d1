/*
 * These tests check the window ChooseCategory draws from the category names in the current
 * GuildHouse's topic list (ASTRO.TOP), and what it returns. SetUp makes a single GuildHouse with
 * fresh state and an empty loaded list. WriteNames stores names without topics before
 * ChooseCategory reads them. A typed number ends with true and that category. Esc ends with false.
 * TearDown empties the loaded list again, so no names carry into the next test.
 */
#include "board/category_chooser.h"

#include "mail/topic_list.h"
#include "platform/dos_files.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"
#include "ui/ui_fixture.h"

namespace quillon::board {
namespace {

class ChooseCategoryTest : public ui::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    settings::GuildHouses.GuildHouseCount = 1;
    settings::GuildHouses.Entry(1).WorkFileBase = "ASTRO";
    settings::state = settings::State{};
    settings::state.CurrentGuildHouse = 1;
    mail::InitialiseTopicList();
  }
  void TearDown() override {
    mail::InitialiseTopicList();
    UiTest::TearDown();
  }
  // Only the names are written; the topic list holds no topics.
  void WriteNames(const std::vector<std::pair<int, std::string>>& named) {
    mail::CategoryNameTable names;
    for (const auto& [k, name] : named) names[static_cast<size_t>(k)] = name;
    ASSERT_EQ(platform::dos::WriteWholeFile("ASTRO.TOP", mail::EncodeTopicList(names, {})),
              platform::dos::kOk);
  }

  quillon::testing::TempDrive drive{fake, "quillon-chooser"};
};

TEST_F(ChooseCategoryTest, TheKnownCategoriesAreListedAndANumberIsAskedFor) {
  WriteNames({{1, "General Observing"},
              {2, "Telescopes and Equipment"},
              {3, "Star Parties"},
              {20, "Astrophotography"}});
  fake.Then([this] {
    // Four categories: a box of 11 rows around the middle row, one column of names.
    EXPECT_EQ(Text(8, 10, 1), "\xDA");
    EXPECT_EQ(Text(18, 70, 1), "\xD9");
    EXPECT_EQ(Text(10, 14, 20), " 1 General Observing");
    EXPECT_EQ(Text(13, 14, 19), "20 Astrophotography");
    // Column 14 of rows 13 and 15: the '2' of "20" and the 'C' of "Ctrl-U".
    EXPECT_EQ(Cell(14, 13).attr, Cell(14, 15).attr);  // numbers in the colour of option keys
    EXPECT_EQ(Text(15, 14, 18), "Ctrl-U Update list");
    // The prompt offers 1 before anything is typed.
    EXPECT_EQ(Text(17, 12, 17), "Which Category? 1");
  });
  fake.TypeText("20\r");
  int16_t category = 0;
  EXPECT_TRUE(ChooseCategory(category));
  EXPECT_EQ(category, 20);
  // The rows of the window are blank again after the choice.
  EXPECT_EQ(Text(10, 14, 20), std::string(20, ' '));  // the window is gone
}

TEST_F(ChooseCategoryTest, ManyCategoriesFillColumnsOf15AndEscGivesUp) {
  std::vector<std::pair<int, std::string>> named;
  for (int k = 1; k <= 30; ++k)
    named.emplace_back(k, "Category with a longer name " + std::to_string(k));
  WriteNames(named);
  fake.Then([this] {
    // A box of 22 rows, two columns 27 wide, the names cut to 24 characters.
    EXPECT_EQ(Text(2, 10, 1), "\xDA");
    EXPECT_EQ(Text(4, 14, 27), " 1 Category with a longer n");
    EXPECT_EQ(Text(18, 14, 27), "15 Category with a longer n");
    EXPECT_EQ(Text(4, 41, 27), "16 Category with a longer n");
    EXPECT_EQ(Text(18, 41, 27), "30 Category with a longer n");
    EXPECT_EQ(Text(22, 12, 17), "Which Category? 1");
  });
  fake.PressKey(27);
  int16_t category = 0;
  EXPECT_FALSE(ChooseCategory(category));
}

}  // namespace
}  // namespace quillon::board

// Message bases on a fake platform for the search and the export: GuildHouse A "PC Programmers"
// (PCPROG, page 615, input archive INPUT.TXT), GuildHouse B "Astronomy" (ASTRO, page 616) and
// the mail, their files written from lines as the capture engine stores them, in a directory of
// their own.
#pragma once

#include <string>
#include <vector>

#include "mail/mail_state.h"
#include "mail/message_base_fixture.h"
#include "platform/dos_files.h"
#include "search/search_index.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"
#include "ui/ui_fixture.h"

namespace quillon::search {

using mail::BaseLine;

class SearchTest : public ui::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    settings::Config = settings::ConfigRecord{};
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    settings::GuildHouses.GuildHouseCount = 2;
    settings::GuildHouseEntry& a = settings::GuildHouses.Entry(1);
    a.WorkFileBase = "PCPROG";
    a.Page = "615";
    a.Name = "PC Programmers";
    a.InputArchive = "INPUT.TXT";
    settings::GuildHouseEntry& b = settings::GuildHouses.Entry(2);
    b.WorkFileBase = "ASTRO";
    b.Page = "616";
    b.Name = "Astronomy";
    settings::state = settings::State{};
    mail::InitialiseMail();
  }
  void TearDown() override {
    mail::InitialiseMail();
    UiTest::TearDown();
  }

  void WriteBase(const std::string& stem, const std::vector<BaseLine>& lines) {
    mail::ExpectedBase files = mail::Expected(lines);
    ASSERT_EQ(platform::dos::WriteWholeFile(stem + ".MSG", files.message), platform::dos::kOk);
    ASSERT_EQ(platform::dos::WriteWholeFile(stem + ".KEY", files.index), platform::dos::kOk);
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    ASSERT_EQ(platform::dos::WriteWholeFile(name, bytes), platform::dos::kOk);
  }
  std::string FileText(const std::string& name) {
    std::string bytes;
    platform::dos::ReadWholeFile(name, bytes);
    return bytes;
  }
  std::string Host(const std::string& name) { return (drive.Path() / name).string(); }

  // The hits of the query over every source: "FILE:LINE" each.
  std::vector<std::string> Find(const std::string& text) {
    SearchQuery query;
    std::string error;
    EXPECT_TRUE(ParseQuery(text, query, error)) << error;
    std::vector<Source> sources = AllSources();
    EXPECT_TRUE(SelectSources(query.Within, sources, error)) << error;
    SearchIndex index;
    std::vector<Hit> hits;
    EXPECT_TRUE(index.Search(query, sources, hits, SIZE_MAX)) << index.Problem();
    std::vector<std::string> places;
    for (const Hit& hit : hits)
      places.push_back(hit.Place.Name + ":" + std::to_string(hit.FirstLine));
    return places;
  }

  quillon::testing::TempDrive drive{fake, "quillon-search"};
};

// A board message as the service lists it, after the line of stars: header, author, subject,
// an empty line, the text.
inline std::vector<BaseLine> BoardMessage(int category, int topic, int number,
                                          const std::string& author, const std::string& subject,
                                          const std::vector<std::string>& text,
                                          const std::string& date = "870301 12:34") {
  std::vector<BaseLine> lines = {
      {" ************"},
      {"Category " + std::to_string(category) + ",  Topic " + std::to_string(topic) + "  Message " +
           std::to_string(number) + " of 9  " + date,
       true},
      {author},
      {"Sub: " + subject},
      {""}};
  for (const std::string& line : text) lines.push_back({line});
  lines.push_back({""});
  return lines;
}

inline std::vector<BaseLine> Joined(std::vector<std::vector<BaseLine>> parts) {
  std::vector<BaseLine> all = {{"1 ?BRO NOR"}};
  for (const std::vector<BaseLine>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace quillon::search

// The Software Libraries of the service: the history built from the seed, the listing at page
// p + 1 choice 2 with its fixed columns, the break that stops it, and the files of each day.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/library_pages.h"
#include "core/library_store.h"
#include "core/service.h"
#include "service/call_driver.h"

namespace quillon::orviad {
namespace {

using testing::CallDriver;
using testing::SeedPath;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(LibraryWorld, EveryGuildHouseWithALibraryHasSeveralLibrariesOfNumberedFiles) {
  Service service(":memory:", SeedPath());
  ASSERT_TRUE(service.Ok()) << service.Error();
  int total = 0;
  for (const char* page : {"310", "615", "730"}) {
    EXPECT_GE(LoadShelves(service.db(), page).size(), 2u) << page;
    std::vector<ListedFile> files = LoadListing(service.db(), page);
    ASSERT_FALSE(files.empty()) << page;
    // Newest first, numbered 1..n in upload order.
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(files[i].number, static_cast<int64_t>(files.size() - i)) << page;
      if (i > 0) {
        EXPECT_LE(files[i].uploaded, files[i - 1].uploaded) << page;
      }
    }
    EXPECT_LE(files.front().uploaded, "911212");
    total += static_cast<int>(files.size());
  }
  EXPECT_GE(total, 250);
  EXPECT_TRUE(LoadShelves(service.db(), "420").empty());
}

TEST(LibraryWorld, TheListingShowsEveryFileInFixedColumnsNewestFirstThenEnd) {
  Service service(":memory:", SeedPath());
  ASSERT_TRUE(service.Ok()) << service.Error();
  CallOptions options;
  options.today = "911215";
  CallDriver driver(service, options);
  ASSERT_TRUE(driver.LogOn("HRQ93861,MOSSFERN,616;2", "P 616?"));
  std::vector<ListedFile> files = LoadListing(service.db(), "615");
  std::vector<std::string> lines = SplitLines(driver.Take());
  std::vector<std::string> fileLines, descs;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() >= 71 && lines[i][4] >= '0' && lines[i][4] <= '9') {
      fileLines.push_back(lines[i]);
      ASSERT_LT(i + 1, lines.size());
      descs.push_back(lines[i + 1]);
    }
  }
  ASSERT_EQ(fileLines.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& line = fileLines[i];
    EXPECT_EQ(std::stoi(line.substr(0, 5)), files[i].number);
    EXPECT_EQ(line[5], files[i].uploaded == "911215" ? '*' : ' ');
    EXPECT_EQ(line.substr(6, 14).find(files[i].name), 0u);
    EXPECT_EQ(line[31], files[i].type);
    EXPECT_EQ(line.substr(46, 6), files[i].uploaded);
    EXPECT_EQ(std::stoll(line.substr(52, 8)), files[i].size);
    EXPECT_EQ(std::stoi(line.substr(69, 2)), files[i].library);
    EXPECT_EQ(descs[i], "Desc: " + files[i].description);
  }
  // The files of the day came first, marked new.
  EXPECT_EQ(fileLines.front()[5], '*');
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.starts_with("End"); }),
            lines.end());
  EXPECT_NE(
      std::find_if(lines.begin(), lines.end(),
                   [](const std::string& l) { return l.find("Librar") != std::string::npos; }),
      lines.end());
}

TEST(LibraryWorld, ABreakStopsTheListingAndThePromptComesBack) {
  Service service(":memory:", SeedPath());
  ASSERT_TRUE(service.Ok()) << service.Error();
  CallDriver driver(service);
  ASSERT_TRUE(driver.LogOn("HRQ93861,MOSSFERN,616", "P 616?"));
  driver.Send("2\r");
  ASSERT_TRUE(driver.WaitFor("Desc:"));
  driver.Send("\x03");
  ASSERT_TRUE(driver.WaitForPrompt("P 616?"));
  std::string output = driver.Take();
  EXPECT_EQ(output.find("End of"), std::string::npos);
  EXPECT_LT(SplitLines(output).size(), 30u);
}

TEST(LibraryWorld, EachNewDayBringsAFewFilesOnce) {
  Service service(":memory:", SeedPath());
  ASSERT_TRUE(service.Ok()) << service.Error();
  size_t before = LoadListing(service.db(), "730").size();
  for (const char* day : {"911214", "911214", "911215"}) {
    CallOptions options;
    options.today = day;
    CallDriver driver(service, options);
    ASSERT_TRUE(driver.LogOn("HRQ93861,MOSSFERN,731", "P 731?"));
  }
  std::vector<ListedFile> files = LoadListing(service.db(), "730");
  size_t added = files.size() - before;
  EXPECT_GE(added, 4u);
  EXPECT_LE(added, 8u);
  std::set<std::string> days;
  for (size_t i = 0; i < added; ++i) days.insert(files[i].uploaded);
  EXPECT_EQ(days, (std::set<std::string>{"911214", "911215"}));
}

TEST(LibraryWorld, AGuildHouseWithoutALibraryHasNoLibraryPage) {
  Service service(":memory:", SeedPath());
  ASSERT_TRUE(service.Ok()) << service.Error();
  CallDriver driver(service);
  ASSERT_TRUE(driver.LogOn("HRQ93861,MOSSFERN,421", "?"));
  EXPECT_NE(driver.Take().find("not available"), std::string::npos);
}

}  // namespace
}  // namespace quillon::orviad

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
#include "service/xmodem_peer.h"

namespace quillon::orviad {
namespace {

using testing::CallDriver;
using testing::SeedPath;

// Cuts the text at each CR LF pair and keeps only finished lines: "a\r\nb" gives just "a", and
// text with no CR LF at all gives an empty vector.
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
      // Files come newest first and are numbered in upload order. With five files the numbers run
      // 5, 4, 3, 2, 1, and each upload date is no later than the date before it.
      EXPECT_EQ(files[i].number, static_cast<int64_t>(files.size() - i)) << page;
      if (i > 0) {
        EXPECT_LE(files[i].uploaded, files[i - 1].uploaded) << page;
      }
    }
    // The dates are six-digit strings compared as text, and before any call adds files the newest
    // seeded file dates from 911212 or earlier.
    EXPECT_LE(files.front().uploaded, "911212");
    total += static_cast<int>(files.size());
  }
  EXPECT_GE(total, 250);
  // Page 420 has no library at all.
  EXPECT_TRUE(LoadShelves(service.db(), "420").empty());
}

TEST(LibraryWorld, TheListingShowsEveryFileInFixedColumnsNewestFirstThenEnd) {
  Service service(":memory:", SeedPath());
  ASSERT_TRUE(service.Ok()) << service.Error();
  CallOptions options;
  options.today = "911215";
  CallDriver driver(service, options);
  // The library listing of page 615 is reached at page 616 choice 2, so the lines are compared
  // with LoadListing for 615.
  ASSERT_TRUE(driver.LogOn("HRQ93861,MOSSFERN,616;2", "P 616?"));
  std::vector<ListedFile> files = LoadListing(service.db(), "615");
  std::vector<std::string> lines = SplitLines(driver.Take());
  std::vector<std::string> fileLines, descs;
  for (size_t i = 0; i < lines.size(); ++i) {
    // A file line is at least 71 characters long, which substr(69, 2) below needs, and has a digit
    // at index 4, the last place of the right-aligned five-character number. The line after it is
    // taken as the file's description.
    if (lines[i].size() >= 71 && lines[i][4] >= '0' && lines[i][4] <= '9') {
      fileLines.push_back(lines[i]);
      ASSERT_LT(i + 1, lines.size());
      descs.push_back(lines[i + 1]);
    }
  }
  ASSERT_EQ(fileLines.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& line = fileLines[i];
    // Columns checked: number 0 to 4, new marker 5, name from 6, type 31, date 46 to 51, size 52
    // to 59, library 69 and 70.
    EXPECT_EQ(std::stoi(line.substr(0, 5)), files[i].number);
    // Today is 911215, so only files uploaded on 911215 carry the '*'; every other file has a
    // space there.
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
  // The listing must have a line starting with End, and some line must name the libraries.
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
  // Choice 2 starts the listing. Once a Desc: line shows it has begun, Ctrl-C (0x03) is sent as
  // the break.
  driver.Send("2\r");
  ASSERT_TRUE(driver.WaitFor("Desc:"));
  driver.Send("\x03");
  ASSERT_TRUE(driver.WaitForPrompt("P 616?"));
  std::string output = driver.Take();
  // A stopped listing has no End of line and is cut short, under 30 lines.
  EXPECT_EQ(output.find("End of"), std::string::npos);
  EXPECT_LT(SplitLines(output).size(), 30u);
}

TEST(LibraryWorld, EachNewDayBringsAFewFilesOnce) {
  Service service(":memory:", SeedPath());
  ASSERT_TRUE(service.Ok()) << service.Error();
  size_t before = LoadListing(service.db(), "730").size();
  // There are two calls on 911214 and one on 911215. Four to eight files must be added, and the
  // newest added entries carry exactly those two dates.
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
  // Page 421 would be the library page of 420, which has none, so only a bare ? prompt is awaited,
  // after a not available message.
  ASSERT_TRUE(driver.LogOn("HRQ93861,MOSSFERN,421", "?"));
  EXPECT_NE(driver.Take().find("not available"), std::string::npos);
}

TEST(LibraryDownloads, AFileIsFoundByNumberOrNameDescribedAndOfferedByItsType) {
  Service service(":memory:", SeedPath());
  ASSERT_TRUE(service.Ok()) << service.Error();
  CallDriver driver(service, CallOptions{});
  // Page 616 choice 6 goes straight to the file question for the libraries of 615.
  ASSERT_TRUE(driver.LogOn("HRQ93861,MOSSFERN,616;6", "Enter the file's number or name?"));
  // An unknown file, then another try.
  ASSERT_TRUE(driver.Command("NOSUCH.ZIP", "Try another file (Y/N)?"));
  ASSERT_TRUE(driver.Command("Y", "Enter the file's number or name?"));
  driver.Take();
  // A text file by name (any case): its block with "7 Bit Text.", then the text itself after D.
  ASSERT_TRUE(driver.Command("serial.pas", "Press D to download, Enter to go on?"));
  std::string block = driver.Take();
  EXPECT_NE(block.find(" " + std::string(33, '*') + "\r\nNumber: "), std::string::npos) << block;
  EXPECT_NE(block.find(" Name: SERIAL.PAS\r\n"), std::string::npos);
  EXPECT_NE(block.find("Desc: Interrupt-driven serial port unit"), std::string::npos);
  EXPECT_NE(block.find("\r\n7 Bit Text.\r\nPress D"), std::string::npos);
  ASSERT_TRUE(driver.Command("D", "Press Enter to begin the listing?"));
  driver.Take();
  ASSERT_TRUE(driver.Command("", "Download another file (Y/N)?"));
  LibraryFile file;
  ASSERT_TRUE(FindLibraryFile(service.db(), "615", "SERIAL.PAS", file));
  // After D and Enter, the text file is sent exactly as stored: a line end, the whole content,
  // then the next question.
  EXPECT_EQ(driver.Take(), "\r\n" + file.content + "Download another file (Y/N)?");
  // A binary file by number: the protocol question; N leaves for the page prompt.
  ASSERT_TRUE(driver.Command("Y", "Enter the file's number or name?"));
  ASSERT_TRUE(FindLibraryFile(service.db(), "615", "XMTEST.ZIP", file));
  ASSERT_TRUE(
      driver.Command(std::to_string(file.listed.number), "Press D to download, Enter to go on?"));
  ASSERT_TRUE(driver.Command("D", "Protocol (Q to quit)?"));
  ASSERT_TRUE(driver.Command("Q", "Download another file (Y/N)?"));
  ASSERT_TRUE(driver.Command("N", "P 616?"));
}

TEST(LibrarySearches, KeywordsUploaderAndDaysBackNarrowTheFilesFound) {
  Service service(":memory:", SeedPath());
  ASSERT_TRUE(service.Ok()) << service.Error();
  CallOptions options;
  options.today = "911215";
  CallDriver driver(service, options);
  ASSERT_TRUE(driver.LogOn("HRQ93861,MOSSFERN,616", "P 616?"));
  struct Case {
    const char* keywords;
    const char* uploader;
    const char* days;
    const char* found;  // a file expected among the results, or nullptr for none
  };
  for (Case c :
       {Case{"serial pascal", "", "", "SERIAL.PAS"}, Case{"XMODEM", "TST", "30", "XMTEST.ZIP"},
        Case{"XMODEM", "ZZZ", "", nullptr}, Case{"serial pascal", "", "1", nullptr}}) {
    SCOPED_TRACE(c.keywords);
    driver.Take();
    // Choice 3 asks for keywords, uploader and days back in turn. Empty answers still find
    // SERIAL.PAS in the first case, and the last answer returns to the page prompt.
    ASSERT_TRUE(driver.Command("3", "Keywords?"));
    ASSERT_TRUE(driver.Command(c.keywords, "Uploader?"));
    ASSERT_TRUE(driver.Command(c.uploader, "Days back?"));
    ASSERT_TRUE(driver.Command(c.days, "P 616?"));
    std::string out = driver.Take();
    EXPECT_NE(out.find("Days"), std::string::npos);
    EXPECT_LT(out.find("Days"), out.find("Library files found"));
    if (c.found == nullptr) {
      EXPECT_NE(out.find("\r\nNo files found.\r\nP 616?"), std::string::npos) << out;
    } else {
      EXPECT_NE(out.find(c.found), std::string::npos) << out;
      EXPECT_NE(out.find("\r\nEnd of the search: "), std::string::npos) << out;
    }
  }
}

TEST(LibraryUploads, ARefusedNameAsksAgainAndAnUploadIsListedWithItsDescription) {
  Service service(":memory:", SeedPath());
  ASSERT_TRUE(service.Ok()) << service.Error();
  CallOptions options;
  options.today = "911215";
  CallDriver driver(service, options);
  const std::string area = "Library 2 uploads: 5 to upload, Q to quit?";
  ASSERT_TRUE(driver.LogOn("HRQ93861,MOSSFERN,617;2", area));
  ASSERT_TRUE(driver.Command("5", "File name?"));
  driver.Take();
  ASSERT_TRUE(driver.Command("SERIAL.PAS", "Press Enter to go on?"));
  // SERIAL.PAS is already in the libraries of 615, so the name is refused. The answer begins with
  // a line end and a lower-case c, and Enter then returns to page 617.
  EXPECT_EQ(driver.Take().substr(0, 3), "\r\nc");
  ASSERT_TRUE(driver.Command("", "P 617?"));
  ASSERT_TRUE(driver.Command("2", area));
  ASSERT_TRUE(driver.Command("5", "File name?"));
  ASSERT_TRUE(driver.Command("ringbuf.zip", "Short description?"));
  // The short description takes one line. The lines after it form the long text until *S ends it,
  // and then the keywords are asked for.
  ASSERT_TRUE(driver.Command("A receive ring for serial ports", ">"));
  ASSERT_TRUE(driver.Command("Written for Turbo Pascal 5.5.", ">"));
  ASSERT_TRUE(driver.Command("*S", "Keywords?"));
  ASSERT_TRUE(driver.Command("ring serial", "Protocol (3 XMODEM CRC)?"));
  driver.Take();
  // The answer to protocol 3 shows two READY FOR INPUT lines and then the receiver's C.
  ASSERT_TRUE(driver.Command("3", "C"));
  EXPECT_NE(driver.output().find("READY FOR INPUT\r\nREADY FOR INPUT\r\n"), std::string::npos);
  // 300 bytes fill three 128-byte XMODEM blocks, 384 bytes in all, so the stored content ends with
  // 84 fill bytes.
  const std::string data(300, 'r');
  ASSERT_TRUE(testing::XmodemUpload(driver, data));
  ASSERT_TRUE(driver.WaitForPrompt("Press Enter to go on?"));
  ASSERT_TRUE(driver.Command("", "Add RINGBUF.ZIP to library 2 (Y/N)?"));
  ASSERT_TRUE(driver.Command("Y", "P 617?"));

  LibraryFile file;
  // The upload made at page 617 choice 2 is stored under page 615 in library 2. It is dated today,
  // its keywords are in upper case, and each long-text line ends in a newline.
  ASSERT_TRUE(FindLibraryFile(service.db(), "615", "RINGBUF.ZIP", file));
  EXPECT_EQ(file.listed.library, 2);
  EXPECT_EQ(file.listed.uploader, "HRQ93861");
  EXPECT_EQ(file.listed.uploaded, "911215");
  EXPECT_EQ(file.listed.description, "A receive ring for serial ports");
  EXPECT_EQ(file.keywords, "RING SERIAL");
  EXPECT_EQ(file.longText, "Written for Turbo Pascal 5.5.\n");
  // XMODEM keeps the sender's fill.
  EXPECT_EQ(file.content, data + std::string(84, '\x1A'));
  EXPECT_EQ(LoadListing(service.db(), "615").front().name, "RINGBUF.ZIP");
}

}  // namespace
}  // namespace quillon::orviad

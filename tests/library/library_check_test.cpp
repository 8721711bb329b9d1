// The check for new files against the service in the same process, on virtual time: the
// database and its index byte for byte, and as python3-dbfread reads it; a second check, the
// "Last file date" cut-off, a lost carrier, and the listing that ends straight at the prompt.
#include "library/library_check.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/library_store.h"
#include "library/dbfread_runner.h"
#include "library/library_call_fixture.h"
#include "library/library_index.h"
#include "library/library_state.h"
#include "ui/dates.h"

namespace quillon::library {
namespace {

// A record as the table holds it, written out from the service's own data.
std::string ExpectedRecord(const orviad::ListedFile& f) {
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, "%5lld", static_cast<long long>(f.number));
  std::string record = " " + std::string(numbers);
  auto column = [](std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
  };
  record += column(f.name, 14) + f.type + column(f.uploader, 13) + f.uploaded;
  std::snprintf(numbers, sizeof numbers, "%8lld%4lld%2d", static_cast<long long>(f.size),
                static_cast<long long>(f.downloads), f.library);
  record += numbers;
  std::string desc = f.description.substr(0, 36);
  desc.resize(36, '\0');
  return record + desc;
}

// The 322-byte header of a table of `count` records dated 91-06-14 (the fake platform's date).
std::string ExpectedHeader(uint32_t count) {
  std::string h = {3, 91, 6, 14};
  for (int i = 0; i < 4; ++i) h += static_cast<char>((count >> (8 * i)) & 0xFF);
  h += std::string{'\x42', '\x01', '\x5A', '\x00'} + std::string(20, '\0');
  struct F {
    const char* name;
    char type;
    char length;
  };
  for (F f : {F{"NUMBER", 'C', 5}, F{"NAME", 'C', 14}, F{"TYPE", 'C', 1}, F{"UPLOADER", 'C', 13},
              F{"ULDATE", 'C', 6}, F{"SIZE", 'N', 8}, F{"DOWNLOADS", 'N', 4}, F{"LIBRARY", 'N', 2},
              F{"DESC", 'C', 36}}) {
    std::string name = f.name;
    name.resize(11, '\0');
    h += name + f.type + std::string(4, '\0') + f.length + std::string(15, '\0');
  }
  return h + "\x0D\x20";
}

std::string U16s(const std::vector<int>& values) {
  std::string bytes;
  for (int v : values) bytes += std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  return bytes;
}

std::string NewFileMarks(const std::vector<int>& positions) {
  std::string bytes;
  for (int p : positions) bytes += U16s({p}) + std::string(4, '\xFF');
  return bytes;
}

class LibraryCheckTest : public LibraryCallTest {
 protected:
  // The service's files of the GuildHouse, newest first.
  std::vector<orviad::ListedFile> Listing() { return orviad::LoadListing(service->db(), "615"); }
  void CheckOn(const std::string& today, bool listingWithoutEnd = false) {
    orviad::CallOptions options;
    options.today = today;
    options.listingWithoutEnd = listingWithoutEnd;
    Answer(options);
    LibraryCheckCommand();
  }
  static int32_t Day(const char* yymmdd) {
    int32_t day = 0;
    ui::DateTextToDay(yymmdd, day);
    return day;
  }
};

TEST_F(LibraryCheckTest, AFirstCheckStoresTheFilesBackToTheLastFileDate) {
  Entry().LastFileDate = Day("911201");
  CheckOn("911213");
  std::vector<orviad::ListedFile> files = Listing();
  size_t fresh = 0;
  while (fresh < files.size() && files[fresh].uploaded >= "911201") ++fresh;
  ASSERT_GT(fresh, 3u);
  ASSERT_LT(fresh, files.size());

  // The records oldest first (the newest was listed first and each went in at the same place),
  // the index naming them in that order, one KEEP mark for each.
  std::string table = ExpectedHeader(static_cast<uint32_t>(fresh));
  std::vector<int> index, positions;
  for (size_t i = 0; i < fresh; ++i) {
    table += ExpectedRecord(files[i]);
    index.insert(index.begin(), static_cast<int>(i + 1));
    positions.push_back(static_cast<int>(i + 1));
  }
  EXPECT_EQ(FileText("PCPROG.DBF"), table);
  EXPECT_EQ(FileText("PCPROG.IDX"), U16s(index));
  EXPECT_EQ(FileText("PCPROG.FMK"), NewFileMarks(positions));
  EXPECT_EQ(Entry().FileMarkOrigin, 'D');
  EXPECT_TRUE(Entry().ActivityFlags[settings::kNewFilesFlag]);
  EXPECT_EQ(Entry().LastFileDate, Day("911201"));
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  // The break went out once the first older file was seen, and the call ended.
  EXPECT_NE(line->Received.find('\x03'), std::string::npos);
  EXPECT_NE(line->Received.find("BYE\r"), std::string::npos);
}

TEST_F(LibraryCheckTest, DbfreadReadsTheTableACheckWrote) {
  std::string python = PythonWithDbfread();
  if (python.empty()) GTEST_SKIP() << "python3 cannot import dbfread (Debian's python3-dbfread)";
  Entry().LastFileDate = Day("911201");
  CheckOn("911213");
  std::vector<orviad::ListedFile> files = Listing();
  std::string expected;
  size_t fresh = 0;
  for (; fresh < files.size() && files[fresh].uploaded >= "911201"; ++fresh) {
    const orviad::ListedFile& f = files[fresh];
    expected += f.name + " " + f.uploaded + " " + std::to_string(f.size) + "\n";
  }
  ASSERT_GT(fresh, 3u);
  EXPECT_EQ(RunPython(python, root, R"py(
from dbfread import DBF
table = DBF('PCPROG.DBF', encoding='cp437')
print(len(table))
for record in table:
    print(record['NAME'], record['ULDATE'], record['SIZE'])
)py"),
            std::to_string(fresh) + "\n" + expected);
}

TEST_F(LibraryCheckTest, ASecondCheckAddsOnlyTheNewerFilesBehindTheKnownOnes) {
  Entry().LastFileDate = Day("911201");
  CheckOn("911213");
  std::string first = FileText("PCPROG.DBF");
  std::string firstIndex = FileText("PCPROG.IDX");
  int known = static_cast<int>(firstIndex.size() / 2);

  CheckOn("911214");  // the service has files of a new day
  std::vector<orviad::ListedFile> files = Listing();
  size_t added = 0;
  while (files[added].uploaded == "911214") ++added;
  ASSERT_GE(added, 2u);
  std::string table = FileText("PCPROG.DBF");
  EXPECT_EQ(table.substr(4, 4), ExpectedHeader(known + added).substr(4, 4));
  EXPECT_EQ(table.substr(322, first.size() - 322), first.substr(322));
  std::vector<int> newIndex, positions;
  for (size_t i = 0; i < added; ++i) {
    EXPECT_EQ(table.substr(322 + (known + i) * 90, 90), ExpectedRecord(files[i]));
    newIndex.insert(newIndex.begin(), known + static_cast<int>(i) + 1);
    positions.push_back(known + static_cast<int>(i) + 1);
  }
  EXPECT_EQ(FileText("PCPROG.IDX"), firstIndex + U16s(newIndex));
  EXPECT_EQ(FileText("PCPROG.FMK"), NewFileMarks(positions));
  // The listing stopped at the newest known file, whose date is the new cut-off.
  EXPECT_EQ(Entry().LastFileDate, Day(files[added].uploaded.c_str()));
}

TEST_F(LibraryCheckTest, NewFilesOnAFullIndexDropTheOldestEntriesAndMarksShiftWithThem) {
  Entry().LastFileDate = Day("911201");
  CheckOn("911213");
  const std::string first = FileText("PCPROG.DBF");
  const std::vector<uint16_t> firstIndex = DecodeLibraryIndex(FileText("PCPROG.IDX"));
  const int known = static_cast<int>(firstIndex.size());
  ASSERT_GT(known, 0);

  // Old files ahead of the known ones bring the index to one short of its limit: copies of
  // the oldest record, in records 1 to `old`, the known records behind them.
  const int old = kMaxLibraryIndexEntries - 1 - known;
  std::string table = ExpectedHeader(static_cast<uint32_t>(old + known));
  const std::string oldest = first.substr(322, 90);
  table.reserve(table.size() + static_cast<size_t>(old) * 90 + first.size());
  for (int i = 0; i < old; ++i) table += oldest;
  table += first.substr(322);
  std::vector<uint16_t> index;
  for (int i = 1; i <= old; ++i) index.push_back(static_cast<uint16_t>(i));
  for (uint16_t entry : firstIndex) index.push_back(static_cast<uint16_t>(entry + old));
  ASSERT_EQ(platform::dos::WriteWholeFile("PCPROG.DBF", table), platform::dos::kOk);
  ASSERT_EQ(platform::dos::WriteWholeFile("PCPROG.IDX", EncodeLibraryIndex(index)),
            platform::dos::kOk);

  CheckOn("911214");
  std::vector<orviad::ListedFile> files = Listing();
  int added = 0;
  while (files[static_cast<size_t>(added)].uploaded == "911214") ++added;
  ASSERT_GE(added, 2);
  const int count = old + known;
  EXPECT_EQ(FileText("PCPROG.DBF").size(), 322u + static_cast<size_t>(count + added) * 90);
  // The new records, newest last in the index; the oldest entries gone to keep the limit.
  for (int i = added; i >= 1; --i) index.push_back(static_cast<uint16_t>(count + i));
  const int dropped = count + added - kMaxLibraryIndexEntries;
  ASSERT_EQ(dropped, added - 1);
  index.erase(index.begin(), index.begin() + dropped);
  EXPECT_EQ(FileText("PCPROG.IDX"), EncodeLibraryIndex(index));
  // The marks name the new files where the trimmed index has them: its last places.
  std::vector<int> positions;
  for (int i = 1; i <= added; ++i) positions.push_back(count + i - dropped);
  EXPECT_EQ(positions.back(), kMaxLibraryIndexEntries);
  EXPECT_EQ(FileText("PCPROG.FMK"), NewFileMarks(positions));
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
}

TEST_F(LibraryCheckTest, ACheckWithNothingNewLeavesNoMarkList) {
  Entry().LastFileDate = Day("911212");
  CheckOn("911213");
  ASSERT_TRUE(platform::dos::FileExists("PCPROG.FMK"));
  CheckOn("911213");
  EXPECT_FALSE(platform::dos::FileExists("PCPROG.FMK"));
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
}

TEST_F(LibraryCheckTest, AListingThatEndsStraightAtThePromptHasFoundIt) {
  // Every file is newer than the cut-off, so the list runs to its end with no break; the
  // service ends it at the page prompt without an end line. Waiting for a second prompt would
  // run into the time-out and leave the call in terminal mode without logging off.
  Entry().LastFileDate = 0;
  CheckOn("911213", true);
  EXPECT_EQ(line->Received.find('\x03'), std::string::npos);
  EXPECT_EQ(settings::state.NavigationCode, settings::kToMainMenu);
  EXPECT_NE(line->Received.find("BYE\r"), std::string::npos);

  std::vector<orviad::ListedFile> files = Listing();
  std::string table = FileText("PCPROG.DBF");
  ASSERT_EQ(table.size(), 322 + files.size() * 90);
  EXPECT_EQ(table.substr(0, 8), ExpectedHeader(static_cast<uint32_t>(files.size())).substr(0, 8));
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(table.substr(322 + i * 90, 90), ExpectedRecord(files[i]));
  }
  EXPECT_EQ(FileText("PCPROG.IDX").size(), files.size() * 2);
}

TEST_F(LibraryCheckTest, ACarrierLostInTheListingKeepsWholeRecordsOnly) {
  // The service hangs up a few seconds into the listing.
  std::string sent;
  line->OnByte = [&](uint8_t byte) {
    sent += static_cast<char>(byte);
    if (sent.ends_with(",616;2\r")) line->DropAt = fake.Now() + 30;
  };
  CheckOn("911213");
  EXPECT_EQ(settings::state.NavigationCode, settings::kToTerminalMode);
  std::string table = FileText("PCPROG.DBF");
  ASSERT_GE(table.size(), 322u + 90);
  EXPECT_EQ((table.size() - 322) % 90, 0u);
  size_t count = (table.size() - 322) / 90;
  EXPECT_EQ(table.substr(0, 8), ExpectedHeader(static_cast<uint32_t>(count)).substr(0, 8));
  std::vector<orviad::ListedFile> files = Listing();
  ASSERT_LT(count, files.size());
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(table.substr(322 + i * 90, 90), ExpectedRecord(files[i]));
  }
  EXPECT_EQ(FileText("PCPROG.IDX").size(), count * 2);
}

TEST_F(LibraryCheckTest, APageThatIsNotANumberTouchesOnlyTheLocalFiles) {
  Entry().Page = "ABC";
  comm::session.Aborted = false;
  CheckLibraryForNewFiles();
  EXPECT_EQ(FileText("PCPROG.DBF"), ExpectedHeader(0));
  EXPECT_FALSE(platform::dos::FileExists("PCPROG.FMK"));
  EXPECT_TRUE(line->Received.empty());
}

}  // namespace
}  // namespace quillon::library

/*
 * Serves each GuildHouse's Software Library as a page of its own, numbered one above the
 * GuildHouse page: Open maps the number back, and GuildHouseChoice opens the library for choice 3.
 * LibraryPage offers the shelf list, a file listing, search and download, and posts the day's new
 * files before the page or the listing opens. FileListing prints one file per timer tick, paced
 * against the line's output. ListingFileLine formats the fixed-width rows.
 */
#include "core/library_pages.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/call.h"
#include "core/database.h"
#include "core/library_download.h"
#include "core/library_growth.h"
#include "core/library_search.h"
#include "core/library_store.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

// Without a paced line the listing still goes out at about 9600 bits a second, so that a break
// finds most of it unsent.
constexpr double kListingBytesPerSecond = 960;

// The files one by one, paced with the line, until the list ends or a break stops it.
// Choice 3 of a GuildHouse's page leads to its Software Library.
constexpr int kLibraryChoice = 3;

class FileListing : public Dialogue {
 public:
  FileListing(std::string guildHouse, std::vector<ListedFile> files)
      : guildHouse_(std::move(guildHouse)), files_(std::move(files)) {}

  void Start(Call& call) override {
    call.Say("Software Library of the " + guildHouse_ + " GuildHouse: " +
             std::to_string(files_.size()) + (files_.size() == 1 ? " file" : " files") +
             ", newest first.\n"
             "Press Ctrl-C to stop the list.\n\n"
             "  No. File name                 T Uploader     Date       Bytes  Acc Lib\n");
    // The first row waits only for the header to leave the line.
    Pace(call, 0);
  }
  void Resume(Call&) override {}
  void Line(Call&, const std::string&) override {}  // typing ahead is not read during the list

  void Break(Call& call, const std::string&) override {
    call.Say("List stopped.\n");
    // The break ends the listing at once, and rows not yet due are never shown.
    call.Finish(this);
  }

  double NextTimer() const override { return next_; }

  void Advance(Call& call) override {
    if (shown_ >= files_.size()) {
      // The call's options can turn the closing line off.
      if (!call.options().listingWithoutEnd) call.Say("End of the file list.\n");
      call.Finish(this);
      next_ = kNever;
      return;
    }
    const ListedFile& file = files_[shown_++];
    // Files uploaded on the service's current date are flagged as new.
    std::string text = ListingFileLine(file, file.uploaded == call.options().today) + "\n" +
                       "Desc: " + file.description + "\n";
    call.Say(text);
    Pace(call, text.size());
  }

 private:
  void Pace(Call& call, std::size_t bytes) {
    double rate =
        call.options().bytesPerSecond > 0 ? call.options().bytesPerSecond : kListingBytesPerSecond;
    // The next row is due once the line has sent everything queued, or once this row would take at
    // the rate, whichever is later: 96 bytes at 960 bytes a second means 0.1 seconds.
    next_ = std::max(call.OutputDoneTime(), call.Now() + static_cast<double>(bytes) / rate);
  }

  std::string guildHouse_;
  std::vector<ListedFile> files_;
  std::size_t shown_ = 0;
  double next_ = kNever;
};

class LibraryPage : public Page {
 public:
  LibraryPage(std::string number, std::string guildHousePage, std::string name)
      : number_(std::move(number)),
        guildHousePage_(std::move(guildHousePage)),
        name_(std::move(name)) {}

  std::string Number() const override { return number_; }

  void Welcome(Call& call) override {
    call.Say("\nWelcome to the " + name_ + " Software Library\n");
    Help(call);
    call.Say("\n");
  }

  void Help(Call& call) override {
    // The choices are not numbered at the start of their lines: only the listing's file lines
    // begin with a number.
    call.Say(
        "  [1] The libraries of this GuildHouse\n"
        "  [2] List the files, newest first\n"
        "  [3] Search for files\n"
        "  [6] Download a file\n");
  }

  Reply Choose(Call& call, const std::string& choice) override {
    if (choice == "1") {
      call.Say("Libraries of the " + name_ + " GuildHouse:\n");
      // Numbers below 10 get an extra space, so one- and two-digit numbers line up.
      for (const LibraryShelf& shelf : LoadShelves(call.db(), guildHousePage_)) {
        call.Say((shelf.number < 10 ? "   " : "  ") + std::to_string(shelf.number) + "  " +
                 shelf.name + "\n");
      }
      return Reply::kDone;
    }
    if (choice == "2") {
      // The day's files are posted before loading, so the listing includes them.
      PostDailyFiles(call.db(), call.options().today);
      call.Push(std::make_unique<FileListing>(name_, LoadListing(call.db(), guildHousePage_)));
      return Reply::kDone;
    }
    if (choice == "3") {
      call.Push(MakeLibrarySearch(guildHousePage_));
      return Reply::kDone;
    }
    if (choice == "6") {
      call.Push(MakeLibraryDownload(guildHousePage_));
      return Reply::kDone;
    }
    return Reply::kBadChoice;
  }

  Reply Command(Call&, const std::string&) override { return Reply::kUnknown; }

 private:
  std::string number_;
  std::string guildHousePage_;
  std::string name_;
};

std::string Column(const std::string& text, std::size_t width) {
  std::string cut = text.substr(0, width);
  // Text is cut or padded with spaces to exactly width characters.
  cut.resize(width, ' ');
  return cut;
}

}  // namespace

std::string ListingFileLine(const ListedFile& file, bool newToday) {
  char numbers[64];
  // Sizes over 99999999 and downloads over 9999 are capped, so the columns keep their width.
  std::snprintf(numbers, sizeof numbers, "%8lld   %4lld  %2d",
                static_cast<long long>(std::min<std::int64_t>(file.size, 99999999)),
                static_cast<long long>(std::min<std::int64_t>(file.downloads, 9999)), file.library);
  char number[8];
  std::snprintf(number, sizeof number, "%5lld", static_cast<long long>(file.number));
  // Each row is a five-digit number, a star for today's files, the name in 14 columns and then 11
  // spaces, the type, the uploader in 13, the date in 6, and then size, downloads and library.
  return std::string(number) + (newToday ? "*" : " ") + Column(file.name, 14) +
         std::string(11, ' ') + file.type + " " + Column(file.uploader, 13) +
         Column(file.uploaded, 6) + numbers;
}

bool LibraryPages::CreateSchema(Database& db) {
  return CreateLibrarySchema(db);
}

std::unique_ptr<Page> LibraryPages::Open(Call& call, const std::string& number) {
  // Anything other than one to six digits is not a library page; the limit keeps stol in range.
  if (!IsNumber(number) || number.size() > 6) return nullptr;
  // A library page is one above its GuildHouse's page: page 421 belongs to GuildHouse 420.
  std::string guildHousePage = std::to_string(std::stol(number) - 1);
  Statement query = call.db().Prepare("SELECT name FROM guildhouses WHERE page = ?");
  query.Bind(1, guildHousePage);
  // A GuildHouse without shelves has no library page, so the number stays free for other modules.
  if (!query.Step() || LoadShelves(call.db(), guildHousePage).empty()) return nullptr;
  // Posting here means the day's files exist before any choice is taken.
  PostDailyFiles(call.db(), call.options().today);
  return std::make_unique<LibraryPage>(number, guildHousePage, query.Text(0));
}

bool LibraryPages::GuildHouseChoice(Call& call, const std::string& page, int choice) {
  if (choice != kLibraryChoice) return false;
  std::unique_ptr<Page> library = Open(call, std::to_string(std::stol(page) + 1));
  // When the GuildHouse has no library, false lets the page reject the choice.
  if (!library) return false;
  call.Enter(std::move(library));
  return true;
}

bool LibraryPages::OwnsSeedKind(const std::string& kind) const {
  return kind == kLibrarySeedKind;
}

bool LibraryPages::StoreSeed(Database& db, const SeedRecord& record, std::string& error) {
  return StoreLibrarySeed(db, record, error);
}

bool LibraryPages::FinishSeed(Database& db, std::string& error) {
  // Finishing the seed builds the numbered history of every library from the stored records.
  return BuildLibraryHistory(db, error);
}

}  // namespace quillon::orviad

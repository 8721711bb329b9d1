/*
 * Fills the Software Libraries from the libraries table. StoreLibrarySeed stores each [library]
 * record; BuildLibraryHistory then, per GuildHouse, merges the seeded [file] rows with generated
 * history files, sorts them by upload date and numbers them from 1. PostDailyFiles adds a few
 * files for a day the first time that day is asked for, and records the day in library_days. Every
 * draw comes from a Dice seeded by a text, so the same texts give the same draws.
 */
#include "core/library_growth.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <vector>

#include "core/library_store.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

// The history's files are uploaded between these days (YYMMDD); the seed's world is in late
// 1991 and calls are dated from 911213 on.
constexpr const char* kHistoryFrom = "900115";
constexpr const char* kHistoryTo = "911212";

// A deterministic source of numbers from a text (the seed's page, the date).
class Dice {
 public:
  explicit Dice(const std::string& seed) {
    std::uint32_t hash = 2166136261u;
    // FNV-1a over the bytes: xor in each byte, then multiply by the 32-bit FNV prime, wrapping
    // modulo 2^32.
    for (char c : seed) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    engine_.seed(hash);
  }
  // 0 .. n - 1.
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<unsigned>(n)); }

 private:
  std::mt19937 engine_;
};

// Days since 1 March of year 0 and back, for dates of 1900..2099 written YYMMDD (years below
// 80 are 20YY).
long DayOf(const std::string& date) {
  // A malformed date falls back to the last history day instead of failing.
  if (date.size() != 6 || !IsNumber(date)) return DayOf(kHistoryTo);
  int yy = std::stoi(date.substr(0, 2)), mm = std::stoi(date.substr(2, 2));
  int dd = std::stoi(date.substr(4, 2));
  // January and February count as months 10 and 11 of the year before, which puts any leap day at
  // the end of the counted year.
  long y = (yy < 80 ? 2000 : 1900) + yy - (mm <= 2 ? 1 : 0);
  long m = mm <= 2 ? mm + 9 : mm - 3;
  // (153 * m + 2) / 5 is the number of days before month m, counted from March: for 900115, y is
  // 1989, m is 10 and that term is 306.
  return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + dd - 1;
}

std::string DateOf(long day) {
  // Estimates the March-based year from the mean year of 365.2425 days, then steps back a year
  // when the estimate overshoots.
  long y = (10000 * day + 14780) / 3652425;
  long rest = day - (365 * y + y / 4 - y / 100 + y / 400);
  if (rest < 0) {
    --y;
    rest = day - (365 * y + y / 4 - y / 100 + y / 400);
  }
  // Inverts DayOf's month formula: mi counts months from March and is turned back into 1..12,
  // moving January and February into the next year.
  long mi = (100 * rest + 52) / 3060;
  long mm = (mi + 2) % 12 + 1;
  y += (mi + 2) / 12;
  long dd = rest - (mi * 306 + 5) / 10 + 1;
  char text[32];
  std::snprintf(text, sizeof text, "%02ld%02ld%02ld", y % 100, mm % 100, dd % 100);
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!Trim(line).empty()) lines.push_back(Trim(line));
  }
  return lines;
}

struct Shelf {
  std::string page;
  int number = 0;
  std::vector<std::string> titles;
  std::vector<std::string> uploaders;
  int history = 0;
};

std::vector<Shelf> LoadShelfMaterial(Database& db) {
  std::vector<Shelf> shelves;
  Statement query = db.Prepare(
      "SELECT page, number, titles, uploaders, history FROM libraries ORDER BY page, number");
  while (query.Step()) {
    shelves.push_back({query.Text(0), static_cast<int>(query.Int(1)), Lines(query.Text(2)),
                       Lines(query.Text(3)), static_cast<int>(query.Int(4))});
  }
  return shelves;
}

// A new upload of one of the shelf's titles: its name carries a version number.
ListedFile MakeFile(const Shelf& shelf, Dice& dice, const std::string& date) {
  ListedFile file;
  file.library = shelf.number;
  file.uploaded = date;
  const std::string& title =
      shelf.titles[static_cast<size_t>(dice.Below(static_cast<int>(shelf.titles.size())))];
  std::string name = FirstWord(title);
  std::string description = Trim(title.substr(name.size()));
  std::size_t dot = name.find('.');
  // The stem keeps at most six characters, with or without a dot: TERMINAL.EXE at version 2.5
  // becomes TERMIN25.EXE, and a name without a dot gets ZIP.
  std::string stem = name.substr(0, std::min<std::size_t>(dot, 6));
  std::string extension = dot == std::string::npos ? "ZIP" : name.substr(dot + 1, 3);
  int major = 1 + dice.Below(4), minor = dice.Below(10);
  file.name = Upper(stem + std::to_string(major) + std::to_string(minor) + "." + extension);
  file.type = extension == "TXT" || extension == "DOC" ? 'T' : 'B';
  file.description =
      description + ", version " + std::to_string(major) + "." + std::to_string(minor);
  file.size = file.type == 'T' ? 1500 + dice.Below(40000) : 4000 + dice.Below(240000);
  file.uploader = shelf.uploaders.empty() ? std::string("ORVIA")
                                          : shelf.uploaders[static_cast<size_t>(dice.Below(
                                                static_cast<int>(shelf.uploaders.size())))];
  return file;
}

// The user number of the member with that name, or the name itself.
std::string AddressOf(Database& db, const std::string& name) {
  Statement query = db.Prepare("SELECT user_id FROM users WHERE name = ?");
  query.Bind(1, name);
  // A name that matches no member is shown upper-cased and cut to 13 characters, the width of the
  // listing's uploader column.
  return query.Step() ? query.Text(0) : Upper(name).substr(0, 13);
}

struct PendingFile {
  ListedFile file;
  std::int64_t contentId = 0;
};

// The seed's [file] records of the GuildHouse, in its first library.
std::vector<PendingFile> SeededFiles(Database& db, const std::string& page, int library) {
  std::vector<PendingFile> files;
  Statement query = db.Prepare(
      "SELECT id, name, uploader, uploaded, is_text, description, downloads, LENGTH(content) "
      "FROM library_files WHERE page = ?");
  query.Bind(1, page);
  while (query.Step()) {
    PendingFile pending;
    pending.contentId = query.Int(0);
    pending.file.name = query.Text(1);
    pending.file.uploader = query.Text(2);
    pending.file.uploaded = query.Text(3);
    pending.file.type = query.Int(4) != 0 ? 'T' : 'B';
    pending.file.description = query.Text(5);
    pending.file.downloads = query.Int(6);
    pending.file.size = query.Int(7);
    pending.file.library = library;
    files.push_back(std::move(pending));
  }
  // Uploaders are looked up only after every row of the query has been read.
  for (PendingFile& pending : files) pending.file.uploader = AddressOf(db, pending.file.uploader);
  return files;
}

}  // namespace

bool StoreLibrarySeed(Database& db, const SeedRecord& r, std::string& error) {
  if (!Require(r, {"page", "number", "name", "history", "uploaders", "titles"}, error)) {
    return false;
  }
  if (Lines(Field(r, "titles")).empty()) {
    error = "line " + std::to_string(r.line) + ": [library] needs at least one title";
    return false;
  }
  return db
      .Prepare(
          "INSERT INTO libraries(page, number, name, titles, uploaders, history) "
          "VALUES(?,?,?,?,?,?)")
      .Bind(1, Field(r, "page"))
      .Bind(2, Number(r, "number"))
      .Bind(3, Field(r, "name"))
      .Bind(4, Field(r, "titles"))
      .Bind(5, Upper(Field(r, "uploaders")))
      .Bind(6, Number(r, "history"))
      .Run();
}

bool BuildLibraryHistory(Database& db, std::string& error) {
  std::vector<Shelf> shelves = LoadShelfMaterial(db);
  long from = DayOf(kHistoryFrom), to = DayOf(kHistoryTo);
  for (std::size_t first = 0; first < shelves.size();) {
    const std::string& page = shelves[first].page;
    // Seeded files are gathered once per GuildHouse and placed in its first library, the one with
    // the lowest number.
    std::vector<PendingFile> files = SeededFiles(db, page, shelves[first].number);
    std::size_t next = first;
    for (; next < shelves.size() && shelves[next].page == page; ++next) {
      // Each library draws from its own dice, so adding a library leaves the files drawn for the
      // others unchanged.
      Dice dice("history/" + page + "/" + std::to_string(shelves[next].number));
      for (int i = 0; i < shelves[next].history; ++i) {
        PendingFile pending;
        pending.file = MakeFile(shelves[next], dice, DateOf(from + dice.Below(int(to - from + 1))));
        // Older files have been fetched more often.
        pending.file.downloads =
            dice.Below(1 + static_cast<int>(to - DayOf(pending.file.uploaded)) / 2);
        files.push_back(std::move(pending));
      }
    }
    // The stable sort keeps files of the same day in gathering order, seeded files first, so the
    // numbering comes out the same each time.
    std::stable_sort(files.begin(), files.end(), [](const PendingFile& a, const PendingFile& b) {
      return DayOf(a.file.uploaded) < DayOf(b.file.uploaded);
    });
    std::int64_t number = 1;
    for (PendingFile& pending : files) {
      pending.file.number = number++;
      if (!StoreListedFile(db, page, pending.file, pending.contentId)) {
        error = "the library of page " + page + " cannot be stored: " + db.Error();
        return false;
      }
    }
    first = next;
  }
  return true;
}

bool PostDailyFiles(Database& db, const std::string& today) {
  Statement done = db.Prepare("SELECT 1 FROM library_days WHERE day = ?");
  done.Bind(1, today);
  if (done.Step()) return true;
  if (today.size() != 6 || !IsNumber(today)) return true;
  // The day is recorded before any file is posted, and a later failure does not remove it.
  if (!db.Prepare("INSERT INTO library_days(day) VALUES(?)").Bind(1, today).Run()) return false;
  std::vector<Shelf> shelves = LoadShelfMaterial(db);
  for (std::size_t first = 0; first < shelves.size();) {
    const std::string& page = shelves[first].page;
    std::size_t next = first;
    while (next < shelves.size() && shelves[next].page == page) ++next;
    // One dice per day and GuildHouse decides how many files are posted and which shelf each one
    // comes from.
    Dice dice("day/" + today + "/" + page);
    int count = 2 + dice.Below(3);
    for (int i = 0; i < count; ++i) {
      const Shelf& shelf = shelves[first + static_cast<size_t>(dice.Below(int(next - first)))];
      ListedFile file = MakeFile(shelf, dice, today);
      file.number = NextFileNumber(db, page);
      // A number past 32766 stops all posting for the day and returns true; a refused store
      // returns false.
      if (file.number > 32766 || !StoreListedFile(db, page, file)) return file.number > 32766;
    }
    first = next;
  }
  return true;
}

}  // namespace quillon::orviad

/*
 * Asks three questions in turn (keywords, uploader, days back), then goes through the GuildHouse's
 * listing and prints each file that passes every filter given. `asked_` counts the answers so far
 * and picks the next question. Each answer is trimmed and uppercased before it is kept, so the
 * comparisons below work on uppercase text. The third answer runs the search at once and ends the
 * dialogue.
 */
#include "core/library_search.h"

#include <sstream>
#include <vector>

#include "core/board_dates.h"
#include "core/call.h"
#include "core/library_pages.h"
#include "core/library_store.h"
#include "core/text.h"

namespace quillon::orviad {
namespace {

// A search lists at most this many files.
constexpr std::size_t kMostFound = 100;

// Splits `words` on whitespace and requires each word to occur somewhere in `haystack` as a
// substring, not as a whole word: "MODEM TERM" matches "TERMINAL MODEM". No words gives true. The
// test is case-sensitive, so the caller uppercases the haystack.
bool ContainsEveryWord(const std::string& haystack, const std::string& words) {
  std::istringstream in(words);
  std::string word;
  while (in >> word) {
    if (haystack.find(word) == std::string::npos) return false;
  }
  return true;
}

class LibrarySearch : public Dialogue {
 public:
  explicit LibrarySearch(std::string guildHousePage) : page_(std::move(guildHousePage)) {}

  void Resume(Call& call) override {
    static const char* const kQuestions[] = {"Keywords?", "Uploader?", "Days back?"};
    call.Say(kQuestions[asked_]);
  }

  void Line(Call& call, const std::string& line) override {
    std::string answer = Upper(Trim(line));
    if (asked_ == 0) {
      keywords_ = answer;
    } else if (asked_ == 1) {
      uploader_ = answer;
    } else {
      Search(call, answer);
      call.Finish(this);
      return;
    }
    ++asked_;
    Resume(call);
  }

 private:
  void Search(Call& call, const std::string& daysText) {
    long today = DayNumber(call.options().today);
    // Any answer that IsNumber rejects, or that is longer than five characters, becomes -1, which
    // means no date limit. Five digits keep `stol` well inside range.
    long days = IsNumber(daysText) && daysText.size() <= 5 ? std::stol(daysText) : -1;
    call.Say("Searching for " + (keywords_.empty() ? std::string("any keywords") : keywords_) +
             " by " + (uploader_.empty() ? std::string("any uploader") : uploader_) +
             (days >= 0 && today >= 0 ? " in the last " + std::to_string(days) + " Days.\n"
                                      : " in all the Days of the library.\n") +
             "Library files found, newest first:\n");
    std::size_t found = 0;
    for (const ListedFile& file : LoadListing(call.db(), page_)) {
      // The cap is checked before the next file is tested, so the 100th match is still printed and
      // the loop stops at the next file.
      if (found == kMostFound) break;
      // `rfind(x, 0) == 0` is a prefix test, so "SM" matches the uploader "SMITH".
      if (!uploader_.empty() && Upper(file.uploader).rfind(uploader_, 0) != 0) continue;
      if (days >= 0 && today >= 0) {
        long uploaded = DayNumber(file.uploaded);
        // A file is kept when it is at most `days` old. With today 100, a file uploaded on day 93
        // and 7 days asked for, 7 is not greater than 7, so the file is kept. Asking for 0 days
        // keeps only today's files.
        if (uploaded < 0 || today - uploaded > days) continue;
      }
      // Costs one keyword query per file that got this far. It runs only when keywords were given.
      if (!keywords_.empty() &&
          !ContainsEveryWord(Upper(file.name + " " + file.description + " " +
                                   LibraryFileKeywords(call.db(), page_, file.number)),
                             keywords_)) {
        continue;
      }
      ++found;
      // `false` keeps the new-today "*" mark out of search results.
      call.Say(ListingFileLine(file, false) + "\nDesc: " + file.description + "\n");
    }
    call.Say(found == 0
                 ? std::string("No files found.\n")
                 : "End of the search: " + Plural(static_cast<long long>(found), "file") + ".\n");
  }

  std::string page_;
  int asked_ = 0;
  std::string keywords_;
  std::string uploader_;
};

}  // namespace

std::unique_ptr<Dialogue> MakeLibrarySearch(std::string guildHousePage) {
  return std::make_unique<LibrarySearch>(std::move(guildHousePage));
}

}  // namespace quillon::orviad

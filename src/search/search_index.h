// The search index: an SQLite file in the work directory with an FTS5 table of words for each
// message base and input archive, and a table of the messages (where each lies, its author,
// date and subject). It is never the only copy of anything: each file's size and modification
// time are kept with its words, a file that changed is read again whole, and an index that is
// missing, of another version or damaged is made afresh from the files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "search/message_sources.h"
#include "search/search_query.h"

struct sqlite3;

namespace quillon::search {

inline constexpr const char* kIndexFile = "QUILLON.FTS";

// A message the search found.
struct Hit {
  Source Place;
  int32_t Number = 0;     // in a message base: the reader's message number
  int32_t FirstLine = 0;  // its header's line in the file
  int64_t Offset = 0;
  int64_t Length = 0;
  std::string Subject, Author, Date;  // code page 437; Author: the address and the name
  std::string MessageId;
};

// Reports the reading of a file: its name, the bytes read and its size.
using IndexProgress = std::function<void(const std::string& file, int64_t done, int64_t size)>;

class SearchIndex {
 public:
  SearchIndex() = default;
  ~SearchIndex();
  SearchIndex(const SearchIndex&) = delete;
  SearchIndex& operator=(const SearchIndex&) = delete;

  // Opens the index of the work directory and brings it up to date with the sources: a file
  // new or changed since it was read is read again; one no longer in the GuildHouse table is
  // forgotten. An index that cannot
  // be read is made afresh. False, with Problem(), when the index can neither be used nor made.
  bool Update(const std::vector<Source>& sources, const IndexProgress& progress = {});
  // Brings one source up to date (after a capture into it).
  bool UpdateSource(const Source& source);
  // The messages the query finds, in the order of the sources, then of the messages; a
  // message also found earlier (an archive's copy of a message in its base) only once. At
  // most `limit` hits. False, with Problem(), when the query failed.
  bool Find(const SearchQuery& query, const std::vector<Source>& sources, std::vector<Hit>& hits,
            size_t limit);
  // Update, then Find; a damaged index found on the way is made afresh and asked again.
  bool Search(const SearchQuery& query, const std::vector<Source>& sources, std::vector<Hit>& hits,
              size_t limit, const IndexProgress& progress = {});
  void Close();
  const std::string& Problem() const { return problem_; }
  // Indexed messages in all (for the benchmark and the tests).
  int64_t MessageCount();

 private:
  bool OpenFile();
  bool MakeAfresh();
  bool IndexSource(const Source& source, const IndexProgress& progress);
  bool Failed(int code, const char* what);

  sqlite3* db_ = nullptr;
  std::string problem_;
  bool damaged_ = false;  // the last failure came from a damaged file
};

// The message's line that holds a term (its first line when none does), in code page 437.
std::string MatchingLine(const Hit& hit, const std::vector<Term>& terms);

}  // namespace quillon::search

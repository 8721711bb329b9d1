// What the user asks the search for, in one line of text:
//
//   words                every word, in any order, as a whole word, in any case
//   "a phrase"           the words one after the other
//   prefix*              any word that begins so
//   author:NAME          the author's address or name contains NAME
//   in:WHAT              only one GuildHouse (its letter, or a part of its name) or the mail
//   since:YYMMDD         messages of that day or later
//   until:YYMMDD         messages of that day or earlier
//
// A value may be quoted (author:"Jane Doe"). The words become an FTS5 match expression in which
// every word and phrase is a quoted string, so nothing the user types is taken as an operator.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quillon::search {

// A word to look for in a line, lower case; a prefix matches the start of a word.
struct Term {
  std::string Word;
  bool Prefix = false;
  bool operator==(const Term&) const = default;
};

struct SearchQuery {
  std::string Match;        // the FTS5 expression; empty when the query has no words
  std::vector<Term> Terms;  // its words, for finding the line that holds one
  std::string Author;       // empty: any author
  std::string Within;       // empty: every GuildHouse and the mail
  int32_t FirstDay = 0;
  int32_t LastDay = std::numeric_limits<int32_t>::max();
};

// The query in UTF-8 text. False, with a message for the user, when it asks for nothing or
// cannot be understood.
bool ParseQuery(const std::string& text, SearchQuery& query, std::string& error);

// The words of a text as the index sees them: runs of letters and digits (and of characters
// outside ASCII), in lower case.
std::vector<std::string> WordsOf(const std::string& utf8);

// Whether the line (UTF-8) holds one of the terms.
bool LineHoldsTerm(const std::string& line, const std::vector<Term>& terms);

}  // namespace quillon::search

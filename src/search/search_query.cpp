/*
 * Turns one line of search text into a SearchQuery. NextItem splits the text into quoted or
 * blank-separated items with an optional name: in front. ParseQuery sends author:, in:, since: and
 * until: to their fields and turns every other item into a quoted FTS5 phrase, joined with AND,
 * and into a list of terms. WordsOf splits text into words the same way for building phrases and
 * for LineHoldsTerm, which picks the line shown with a hit.
 */
#include "search/search_query.h"

#include "ui/dates.h"

namespace quillon::search {
namespace {

// Bytes of 0x80 and above count as word characters, so a multibyte UTF-8 letter stays inside its
// word: "café" is one word.
bool IsWordChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// Only ASCII letters are folded; UTF-8 bytes are left unchanged.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// An FTS5 string: the text in double quotes, each quote doubled.
std::string Quoted(const std::string& text) {
  // For example, a"b becomes "a""b".
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

// Takes the next item of the query: a quoted text, or a run of characters up to a blank; a
// "name:" before a quote is kept with the quoted value. `quoted` tells which.
bool NextItem(const std::string& text, size_t& at, std::string& name, std::string& value,
              bool& quoted, std::string& error) {
  while (at < text.size() && text[at] == ' ') ++at;
  // At the end of the text it returns false with error left empty, which ParseQuery takes as a
  // normal end.
  if (at >= text.size()) return false;
  name.clear();
  value.clear();
  quoted = false;
  size_t start = at;
  while (at < text.size() && text[at] != ' ' && text[at] != '"') ++at;
  std::string word = text.substr(start, at - start);
  // A quote opens a quoted value only at the start of an item or right after a colon: author:"Jane
  // Doe" gives the name author: and the value Jane Doe, while in ab"c the quote is part of the
  // word.
  if (at < text.size() && text[at] == '"' && (word.empty() || word.back() == ':')) {
    size_t close = text.find('"', at + 1);
    if (close == std::string::npos) {
      error = "A quotation mark is not closed.";
      return false;
    }
    value = text.substr(at + 1, close - at - 1);
    name = word;
    quoted = true;
    at = close + 1;
    return true;
  }
  while (at < text.size() && text[at] != ' ') ++at;  // a quote inside a word is part of it
  word = text.substr(start, at - start);
  size_t colon = word.find(':');
  // The colon must be neither first nor last: in:A gives the name in: and the value A, while
  // since: alone and :x stay plain words.
  if (colon != std::string::npos && colon > 0 && colon + 1 < word.size()) {
    name = word.substr(0, colon + 1);
    value = word.substr(colon + 1);
  } else {
    value = word;
  }
  return true;
}

bool TakeDay(const std::string& value, int32_t& day, std::string& error) {
  // The value must have six characters before it is converted; the resulting day is compared with
  // the day column of the indexed messages.
  if (value.size() == 6 && ui::ServiceDateToDay(value, day)) return true;
  error = "\"" + value + "\" is not a date: write it as YYMMDD, such as 870301.";
  return false;
}

}  // namespace

// For example, "Don't-stop!" gives don, t and stop.
std::vector<std::string> WordsOf(const std::string& utf8) {
  std::vector<std::string> words;
  std::string word;
  for (char c : utf8) {
    if (IsWordChar(static_cast<unsigned char>(c))) {
      word += Lower(c);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool LineHoldsTerm(const std::string& line, const std::vector<Term>& terms) {
  for (const std::string& word : WordsOf(line)) {
    for (const Term& term : terms) {
      // Prefix terms match the start of a word, other terms the whole word; both sides are split
      // and lowered by WordsOf, so letter case never matters.
      if (term.Prefix ? word.starts_with(term.Word) : word == term.Word) return true;
    }
  }
  return false;
}

bool ParseQuery(const std::string& text, SearchQuery& query, std::string& error) {
  query = SearchQuery{};
  error.clear();
  std::vector<std::string> parts;
  size_t at = 0;
  std::string name, value;
  bool quoted = false;
  // The loop ends at the end of the text, or with error set by an unclosed quote, which is checked
  // after the loop.
  while (NextItem(text, at, name, value, quoted, error)) {
    std::string lowerName;
    for (char c : name) lowerName += Lower(c);
    if (lowerName == "author:") {
      query.Author = value;
    } else if (lowerName == "in:") {
      query.Within = value;
    } else if (lowerName == "since:") {
      if (!TakeDay(value, query.FirstDay, error)) return false;
    } else if (lowerName == "until:") {
      if (!TakeDay(value, query.LastDay, error)) return false;
    } else {
      // An unknown "name:" is part of the words, as the index splits them.
      std::string words = name + value;
      // A trailing * marks a prefix only outside quotes and not as a lone "*": foo* gives "foo" *
      // and a prefix term foo.
      bool prefix = !quoted && words.size() > 1 && words.back() == '*';
      if (prefix) words.pop_back();
      std::vector<std::string> split = WordsOf(words);
      if (split.empty()) continue;
      std::string phrase;
      // "Hello, World" becomes the phrase "hello world"; FTS5 reads a quoted string as a phrase.
      for (const std::string& word : split) phrase += (phrase.empty() ? "" : " ") + word;
      parts.push_back(Quoted(phrase) + (prefix ? " *" : ""));
      for (size_t i = 0; i < split.size(); ++i) {
        // Only the last word of a prefix phrase is a prefix term.
        query.Terms.push_back(Term{split[i], prefix && i + 1 == split.size()});
      }
    }
  }
  if (!error.empty()) return false;
  // For example, foo "a b" gives "foo" AND "a b".
  for (const std::string& part : parts) query.Match += (query.Match.empty() ? "" : " AND ") + part;
  if (query.FirstDay > query.LastDay) {
    error = "The date after since: lies after the date after until:.";
    return false;
  }
  // A query of only blanks or punctuation fails here; one holding only since: or in: is accepted.
  if (query.Match.empty() && query.Author.empty() && query.Within.empty() && query.FirstDay == 0 &&
      query.LastDay == SearchQuery{}.LastDay) {
    error = "Type the words to look for.";
    return false;
  }
  return true;
}

}  // namespace quillon::search

#include "search/message_facts.h"

#include "mail/message_layout.h"
#include "platform/cp437.h"
#include "ui/dates.h"
#include "ui/text_utils.h"

namespace quillon::search {
namespace {

bool IsTime(const std::string& word) {
  const size_t colon = word.find(':');
  if (colon == std::string::npos || colon == 0 || colon > 2 || word.size() < colon + 3)
    return false;
  for (char c : word) {
    if (c != ':' && (c < '0' || c > '9')) return false;
  }
  return true;
}

// The first word of the line that is a YYMMDD date, with the time after it.
bool TakeDate(const std::string& line, MessageFacts& facts) {
  std::string rest = line;
  for (std::string word = ui::NextWord(rest); !word.empty(); word = ui::NextWord(rest)) {
    int32_t day = 0;
    if (word.size() == 6 && ui::ServiceDateToDay(word, day)) {
      facts.Date = word;
      facts.Day = day;
      std::string after = ui::NextWord(rest);
      if (IsTime(after)) facts.Time = after;
      return true;
    }
  }
  return false;
}

// The number after the word "Message" in the line, 0 when there is none.
int MessageNumber(const std::string& line) {
  std::string rest = line;
  for (std::string word = ui::NextWord(rest); !word.empty(); word = ui::NextWord(rest)) {
    int32_t number = 0;
    if (word == "Message" && ui::DecimalNumber(ui::NextWord(rest), number) && number > 0)
      return number;
  }
  return 0;
}

// The address and the bracketed name of a board message's author line.
void TakeAuthor(const std::string& line, MessageFacts& facts) {
  std::string rest = line;
  facts.Address = ui::NextWord(rest);
  size_t close = rest.rfind(']');
  if (rest.starts_with("[") && close != std::string::npos)
    facts.Name = ui::Trim(rest.substr(1, close - 1));
}

// Header lines from 1 on until the first empty line; what they do not say goes to `extra`. The
// line where the text starts.
size_t ReadBoardHeader(const std::vector<std::string>& lines, MessageFacts& facts,
                       std::vector<std::string>& extra) {
  size_t k = 1;
  for (; k < lines.size() && !lines[k].empty(); ++k) {
    std::string rest = lines[k];
    const std::string word = ui::NextWord(rest);
    if (word == "Message" && k <= 2) {
      if (facts.Number == 0) facts.Number = MessageNumber(lines[k]);
      if (facts.Date.empty()) TakeDate(lines[k], facts);
    } else if (word == "Sub:") {
      if (facts.Subject.empty()) facts.Subject = ui::Trim(rest);
    } else if (facts.Address.empty() && k <= 3) {
      TakeAuthor(lines[k], facts);
    } else {
      extra.push_back(lines[k]);
    }
  }
  return k + 1;
}

// A letter's header: "Date:", "From:", "Sub:", and the "To:" and "cc:" lists, each followed by
// more addresses, one an indented line. It ends at an empty line that no list follows, or at
// the first line it does not know. The line where the text starts.
size_t ReadMailHeader(const std::vector<std::string>& lines, MessageFacts& facts,
                      std::vector<std::string>& extra) {
  std::vector<std::string>* list = nullptr;
  for (size_t k = 1; k < lines.size(); ++k) {
    std::string rest = lines[k];
    const std::string word = ui::NextWord(rest);
    if (lines[k].empty()) {
      list = nullptr;
      std::string next = k + 1 < lines.size() ? lines[k + 1] : std::string();
      const std::string nextWord = ui::NextWord(next);
      if (nextWord != "To:" && nextWord != "cc:") return k + 1;
    } else if (word == "To:" || word == "cc:") {
      list = word == "To:" ? &facts.To : &facts.Cc;
      if (!rest.empty()) list->push_back(ui::NextWord(rest));
    } else if (list != nullptr && lines[k].starts_with(" ")) {
      list->push_back(word);
    } else if (list = nullptr; word == "From:") {
      facts.Address = ui::NextWord(rest);
      facts.Name = ui::Trim(rest);
    } else if (word == "Sub:") {
      facts.Subject = ui::Trim(rest);
    } else if (word == "Date:") {
      TakeDate(rest, facts);
    } else if (lines[k].starts_with("This letter has a file")) {
      extra.push_back(lines[k]);
    } else {
      return k;
    }
  }
  return lines.size();
}

}  // namespace

MessageFacts ReadFacts(BaseKind kind, const std::vector<std::string>& lines) {
  MessageFacts facts;
  if (lines.empty()) return facts;
  const std::string& header = lines[0];
  std::vector<std::string> extra;
  size_t bodyStart = 0;
  if (kind == BaseKind::Board) {
    mail::TopicNumbers numbers = mail::HeaderTopicNumbers(header);
    facts.Category = numbers.category;
    facts.Topic = numbers.topic;
    if (facts.Topic == 0) {
      // A header line captured before any category heading: "Topic 12 ...".
      std::string rest = header;
      int32_t topic = 0;
      if (ui::NextWord(rest) == "Topic" && ui::DecimalNumber(ui::NextWord(rest), topic))
        facts.Topic = topic;
    }
    facts.Number = MessageNumber(header);
    TakeDate(header, facts);
    bodyStart = ReadBoardHeader(lines, facts, extra);
  } else {
    std::string rest = header;
    ui::NextWord(rest);
    facts.Item = ui::NextWord(rest);
    bodyStart = ReadMailHeader(lines, facts, extra);
    if (facts.Date.empty()) TakeDate(header, facts);
  }
  facts.Body = extra;
  if (!extra.empty() && bodyStart < lines.size()) facts.Body.emplace_back();
  for (size_t k = bodyStart; k < lines.size(); ++k) facts.Body.push_back(lines[k]);
  while (!facts.Body.empty() && ui::Trim(facts.Body.back()).empty()) facts.Body.pop_back();
  while (!facts.Body.empty() && facts.Body.front().empty()) facts.Body.erase(facts.Body.begin());
  return facts;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string ToUtf8(const std::string& text) {
  bool plain = true;
  for (unsigned char c : text) plain = plain && c >= 0x20 && c < 0x80;
  if (plain) return text;
  std::string utf8;
  for (unsigned char c : text) {
    if ((c >= 0x20 && c < 0x80) || c == '\t') {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += platform::Cp437ToUtf8(std::string(1, static_cast<char>(c)));
    }
  }
  return utf8;
}

}  // namespace quillon::search

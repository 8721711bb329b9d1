/*
 * Reads a completed line of the service's output: TestLineWords sets session fields from
 * substrings, and NoticeName matches the notice line alone; FirstWord and BlockCount are the
 * parsers they share.
 */
#include "comm/line_words.h"

#include <cstdint>
#include <limits>

#include "comm/service_file_name.h"
#include "comm/session_state.h"

namespace quillon::comm {
namespace {

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

std::string FirstWord(const std::string& text) {
  // Empty or all-blank text gives the empty word; otherwise the word runs to the next blank or the
  // end.
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  size_t end = text.find(' ', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int32_t BlockCount(const std::string& word) {
  size_t i = 0;
  bool negative = false;
  // One sign at most; a lone sign leaves no digits and gives -1.
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  if (i == word.size()) return -1;
  int64_t value = 0;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return -1;
    value = value * 10 + (word[i] - '0');
    // Checked after each digit in 64 bits, so "2147483648" gives -1 instead of wrapping; "+42"
    // gives 42.
    if (value > std::numeric_limits<int32_t>::max()) return -1;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

void TestLineWords(const std::string& line, const std::string& firstWord) {
  if (Contains(line, "WAITING") && Contains(line, "LETTER")) session.MailWaiting = true;
  if (Contains(line, "7 Bit Text.")) session.SevenBitTextSeen = true;
  if (Contains(line, "PRIME TIME")) session.PrimeTimeCall = true;
  if (Contains(line, "Packet") || Contains(line, "XMODEM Block")) {
    // Set on every matching line, to -1 when the first word is no number.
    session.ExpectedBlocks = BlockCount(firstWord);
  }
  if (line.starts_with(kFileAnnouncement)) {
    std::string name = FirstWord(line.substr(std::string(kFileAnnouncement).size()));
    // From "File: WELCOME.TXT, 84 bytes" the word after the prefix is "WELCOME.TXT,", and its
    // comma goes.
    if (name.ends_with(',')) name.pop_back();
    session.AnnouncedFile = ServiceFileName("", name);
  }
}

bool NoticeName(const std::string& line, std::string& name) {
  if (line.empty() || line[0] != '[') return false;
  size_t close = line.find(']');
  // The name is 1 to 12 characters: the bracket closing it is at positions 3 to 14.
  if (close == std::string::npos || close < 2 || close > kNoticeNameLength + 1) return false;
  if (close + 2 >= line.size() || line[close + 1] != '[') return false;
  if (line[close + 2] < '0' || line[close + 2] > '9') return false;
  size_t second = line.find(']', close + 1);
  if (second == std::string::npos) return false;
  // The character after the number's bracket is the blank before the notice text.
  if (line.compare(std::min(second + 2, line.size()), std::string::npos, "Notice received.") != 0) {
    return false;
  }
  name = line.substr(1, close - 1);
  return true;
}

}  // namespace quillon::comm

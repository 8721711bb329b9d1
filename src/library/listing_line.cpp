/*
 * Parses the service's file listing lines. ListingLine blanks a '*' in column 6. IsFileLine
 * accepts a line that starts with a file number, and RecordFromFileLine cuts that line's fixed
 * columns into a new record. TakeDescription then fills the record's description from the "Desc:"
 * line that follows.
 */
#include "library/listing_line.h"

#include "library/file_database.h"
#include "ui/text_utils.h"

namespace quillon::library {
namespace {

constexpr const char* kDescriptionWord = "Desc:";

// Columns first..last (1-based) of the line, blanks where the line is shorter.
std::string Columns(const std::string& line, size_t first, size_t last) {
  // For example, Columns("abc", 2, 5) gives "bc" padded to "bc  "; columns past the end become
  // blanks.
  std::string text = first <= line.size() ? line.substr(first - 1, last - first + 1) : "";
  text.resize(last - first + 1, ' ');
  return text;
}

// Digits with blanks around them.
bool IsNumberColumn(const std::string& text) {
  std::string trimmed = ui::Trim(text);
  return !trimmed.empty() && trimmed.find_first_not_of("0123456789") == std::string::npos;
}

// Where the fields before DESC stand in a file line (1-based columns).
struct Column {
  size_t first, last;
};

// Each entry pairs with kFileFields[f] in order, so the two tables must match position for
// position.
constexpr Column kColumns[] = {{1, 5},   {7, 20},  {32, 32}, {34, 46},
                               {47, 52}, {53, 60}, {64, 67}, {70, 71}};

}  // namespace

std::string ListingLine(std::string line) {
  // The marker in column 6 lies between the number and the next field; blanking it lets the line
  // parse like any other.
  if (line.size() >= 6 && line[5] == '*') line[5] = ' ';
  return line;
}

std::string FirstListingWord(const std::string& line) {
  std::string rest = line;
  return ui::NextWord(rest);
}

bool IsFileLine(const std::string& line, int32_t& number) {
  std::string word = FirstListingWord(line);
  if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return false;
  int32_t n = 0;
  // Digits only, within 1..kHighestFileNumber; "0" or a larger number is refused and `number`
  // stays unchanged.
  if (!ui::DecimalNumber(word, n) || n < 1 || n > kHighestFileNumber) return false;
  number = n;
  return true;
}

FileRecord RecordFromFileLine(const std::string& line) {
  FileRecord record;
  record.deleted = kActiveRecord;
  for (size_t f = 0; f < std::size(kColumns); ++f) {
    std::string text = Columns(line, kColumns[f].first, kColumns[f].last);
    // A numeric field whose column is not digits becomes blanks of the same width.
    if (kFileFields[f].type == 'N' && !IsNumberColumn(text)) text.assign(text.size(), ' ');
    record.*kFileFields[f].field = text;
  }
  // The description stays all NULs until TakeDescription fills it.
  record.DESC.assign(kDescriptionWidth, '\0');
  return record;
}

bool TakeDescription(const std::string& line, FileRecord& record) {
  std::string rest = line;
  if (ui::NextWord(rest) != kDescriptionWord) return false;
  // NextWord has taken the blanks after the word too.
  record.DESC = rest.substr(0, kDescriptionWidth);
  record.DESC.resize(kDescriptionWidth, '\0');
  return true;
}

}  // namespace quillon::library

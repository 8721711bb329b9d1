#include "library/listing_line.h"

#include "ui/text_utils.h"

namespace quillon::library {
namespace {

constexpr const char* kDescriptionWord = "Desc:";

// Columns first..last (1-based) of the line, blanks where the line is shorter.
std::string Columns(const std::string& line, size_t first, size_t last) {
  std::string text = first <= line.size() ? line.substr(first - 1, last - first + 1) : "";
  text.resize(last - first + 1, ' ');
  return text;
}

// Digits with blanks around them.
bool IsNumberColumn(const std::string& text) {
  std::string trimmed = ui::Trim(text);
  return !trimmed.empty() && trimmed.find_first_not_of("0123456789") == std::string::npos;
}

struct Column {
  FileField field;
  size_t first, last;
};

constexpr Column kColumns[] = {
    {kNumber, 1, 5},   {kName, 7, 20},  {kType, 32, 32},      {kUploader, 34, 46},
    {kUlDate, 47, 52}, {kSize, 53, 60}, {kDownloads, 64, 67}, {kLibrary, 70, 71},
};

}  // namespace

std::string ListingLine(std::string line) {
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
  if (!ui::DecimalNumber(word, n) || n < 1 || n > kHighestFileNumber) return false;
  number = n;
  return true;
}

FileRecord RecordFromFileLine(const std::string& line) {
  FileRecord record;
  record.DeletionFlag = kActiveRecord;
  for (const Column& column : kColumns) {
    std::string text = Columns(line, column.first, column.last);
    if (kFileFields[column.field].type == 'N' && !IsNumberColumn(text))
      text.assign(text.size(), ' ');
    record.Set(column.field, text);
  }
  return record;
}

bool TakeDescription(const std::string& line, FileRecord& record) {
  std::string rest = line;
  if (ui::NextWord(rest) != kDescriptionWord) return false;
  // NextWord has taken the blanks after the word too.
  record.Set(kDesc, rest, '\0');
  return true;
}

}  // namespace quillon::library

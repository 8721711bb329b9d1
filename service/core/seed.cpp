/*
 * Parses seed text into records line by line and gives the modules typed access to record fields.
 * ParseSeed keeps a pointer to the value of the last key that had nothing after its colon. It
 * appends the following "|" lines to that value until any other line arrives.
 */
#include "core/seed.h"

#include <cctype>
#include <sstream>

#include "core/text.h"

namespace quillon::orviad {
bool ParseSeed(const std::string& text, std::vector<SeedRecord>& records, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  std::string* multiLine = nullptr;
  bool multiLineStarted = false;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = Trim(raw);
    // Only a "|" line right after an empty-valued key or another "|" line continues a value. A
    // blank or comment line ends it, and a later "|" line without a colon is then an error.
    if (multiLine != nullptr && !line.empty() && line[0] == '|') {
      std::string content = line.size() > 1 && line[1] == ' ' ? line.substr(2) : line.substr(1);
      if (multiLineStarted) *multiLine += "\n";
      *multiLine += content;
      multiLineStarted = true;
      continue;
    }
    multiLine = nullptr;
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[') {
      // "[]" is refused by the length check; the kind is taken exactly as written between the
      // brackets.
      if (line.back() != ']' || line.size() < 3) {
        error = "line " + std::to_string(number) + ": bad record header";
        return false;
      }
      records.push_back(SeedRecord{line.substr(1, line.size() - 2), number, {}});
      continue;
    }
    // The first colon splits key from value, so "time: 12:30" gives key "time" and value "12:30".
    std::size_t colon = line.find(':');
    if (records.empty() || colon == std::string::npos || colon == 0) {
      error = "line " + std::to_string(number) + ": expected \"key: value\"";
      return false;
    }
    std::string key = Trim(line.substr(0, colon));
    std::string value = Trim(line.substr(colon + 1));
    auto [slot, inserted] = records.back().fields.emplace(key, value);
    if (!inserted) {
      error = "line " + std::to_string(number) + ": field \"" + key + "\" given twice";
      return false;
    }
    if (value.empty()) {
      multiLine = &slot->second;
      multiLineStarted = false;
    }
  }
  return true;
}

bool Require(const SeedRecord& record, std::initializer_list<const char*> names,
             std::string& error) {
  for (const char* name : names) {
    if (!record.fields.contains(name)) {
      error =
          "line " + std::to_string(record.line) + ": [" + record.kind + "] needs \"" + name + "\"";
      return false;
    }
  }
  return true;
}

std::string Field(const SeedRecord& record, const char* name) {
  auto it = record.fields.find(name);
  return it == record.fields.end() ? std::string() : it->second;
}

std::int64_t Number(const SeedRecord& record, const char* name) {
  std::string text = Field(record, name);
  std::int64_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    value = value * 10 + (c - '0');
    // Stopping once the value passes 1000000000 keeps it from overflowing: "1000000000" is read,
    // while "1000000001" gives -1, as do signs and blanks.
    if (value > 1000000000) return -1;
  }
  return text.empty() ? -1 : value;
}

bool YesNo(const SeedRecord& record, const char* name) {
  std::string text = Upper(Field(record, name));
  return text == "YES" || text == "Y" || text == "1";
}

}  // namespace quillon::orviad

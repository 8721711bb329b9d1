// The seed file: a readable description of the demo world from which a fresh database is built.
//
// Format: records, each opened by a line "[kind]"; then "key: value" lines. A key with nothing
// after its colon takes the following lines that begin with "|" as a multi-line value (the "|"
// and one blank after it are removed; lines are joined with "\n"). Blank lines and lines that
// begin with "#" are ignored.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace quillon::orviad {

struct SeedRecord {
  std::string kind;
  int line = 0;  // line of the "[kind]" header, for error messages
  std::map<std::string, std::string> fields;
};

// Parses seed text; false with `error` ("line N: ...") when it is malformed.
bool ParseSeed(const std::string& text, std::vector<SeedRecord>& records, std::string& error);

// True when the record has every field of `names`; otherwise false with `error` naming the
// first one missing.
bool Require(const SeedRecord& record, std::initializer_list<const char*> names,
             std::string& error);
// The value of a field; empty when the record lacks it.
std::string Field(const SeedRecord& record, const char* name);
// A field's value as a number up to 1000000000; -1 when missing or not such a number.
std::int64_t Number(const SeedRecord& record, const char* name);
// True when a field says yes ("yes", "y" or "1", in any case).
bool YesNo(const SeedRecord& record, const char* name);

}  // namespace quillon::orviad

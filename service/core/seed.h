// The seed file: a readable description of the demo world from which a fresh database is built.
//
// Format: records, each opened by a line "[kind]"; then "key: value" lines. A key with nothing
// after its colon takes the following lines that begin with "|" as a multi-line value (the "|"
// and one blank after it are removed; lines are joined with "\n"). Blank lines and lines that
// begin with "#" are ignored.
#pragma once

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

}  // namespace quillon::orviad

// Reading a Bulletin Board's output the way the system does: the lines, the message headers
// of a listing (each after a separator, filed under the last "Category" heading), and the
// board's stored messages to compare with.
#pragma once

#include <string>
#include <vector>

#include "core/board_store.h"
#include "service/call_driver.h"

namespace quillon::orviad::testing {

// The lines of `text` without their CR LF; an unfinished last line (a prompt) is included.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Where a listed message sits: its category (from the last heading; 0 before any), topic and
// number.
struct Listed {
  int category;
  int topic;
  int message;
  bool operator==(const Listed&) const = default;
};

// The messages of a listing: every line beginning "Topic" whose last non-empty line before it
// is the separator " ************" opens one; "Topic t  Message m of n ...".
inline std::vector<Listed> ListedMessages(const std::string& text) {
  std::vector<Listed> listed;
  int category = 0;
  std::string previous;
  for (const std::string& line : Lines(text)) {
    if (line.rfind("Category ", 0) == 0) category = std::atoi(line.c_str() + 9);
    if (line.rfind("Topic ", 0) == 0 && previous == " ************") {
      int topic = 0;
      int message = 0;
      EXPECT_EQ(std::sscanf(line.c_str(), "Topic %d  Message %d of", &topic, &message), 2) << line;
      listed.push_back(Listed{category, topic, message});
    }
    if (!line.empty()) previous = line;
  }
  return listed;
}

// A call logged on at a board as `user`, with the known questions of a first visit answered.
class BoardCall {
 public:
  BoardCall(Service& service, const std::string& logOn, CallOptions options = {})
      : line_(service, std::move(options)) {
    EXPECT_TRUE(line_.LogOn(logOn, " ?")) << line_.output();
  }
  CallDriver& line() { return line_; }
  // Sends a command and returns everything up to the prompt `prompt`.
  std::string Command(const std::string& command, const std::string& prompt = "1 ?") {
    line_.Take();
    EXPECT_TRUE(line_.Command(command, prompt)) << command << "\n" << line_.output();
    return line_.Take();
  }

 private:
  CallDriver line_;
};

}  // namespace quillon::orviad::testing

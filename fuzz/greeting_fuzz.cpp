// Fuzz target: arbitrary bytes as the captured status listing (the greeting file after "/STA"),
// with the user's own mail address taken from the first bytes, through the greeting builder.
// Nothing may crash; the names stay within their count and length, and the greeting holds
// exactly "Hello " and those names, in lines that end before column 70 but for the separator.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "comm/rtc_greeting.h"
#include "settings/config_record.h"

namespace {

using namespace quillon;

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckNames(const std::vector<std::string>& names) {
  Check(names.size() <= comm::kMaxGreetedNames);
  for (const std::string& name : names) {
    Check(!name.empty() && name.size() <= comm::kMaxGreetedNameLength);
    Check(name.find_first_of("\r\n") == std::string::npos);
  }
}

// The greeting is "Hello " and the names joined by ", ", broken into CR LF lines after a
// separator; no line is wider than the greeting's width with its separator.
void CheckGreeting(const std::string& text, const std::vector<std::string>& names) {
  std::string expected = "Hello ";
  for (size_t i = 0; i < names.size(); ++i) expected += (i == 0 ? "" : ", ") + names[i];
  std::string joined;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    Check(end != std::string::npos);
    Check(end - start <= comm::kGreetingWidth + 2);
    joined.append(text, start, end - start);
    start = end + 2;
  }
  Check(joined == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t addressLength =
      std::min<size_t>(data[0] % (settings::kMailAddressLength + 1), size - 1);
  const std::string address(reinterpret_cast<const char*>(data + 1), addressLength);
  const std::string listing(reinterpret_cast<const char*>(data + 1 + addressLength),
                            size - 1 - addressLength);
  const std::vector<std::string> names = comm::GreetingNames(listing, address);
  CheckNames(names);
  CheckGreeting(comm::GreetingText(names), names);
  return 0;
}

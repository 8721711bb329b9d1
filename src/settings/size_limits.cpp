/*
 * Reads a megabyte bound from the environment and falls back to the caller's default for anything
 * but a plain number from 1 to 1,000,000.
 */
#include "settings/size_limits.h"

#include <string>

#include "platform/platform.h"

namespace quillon::settings {
namespace {

constexpr int64_t kLargestMegabytes = 1000000;

}  // namespace

int64_t LimitMegabytes(const char* variable, int64_t defaultMegabytes) {
  const std::string text = platform::Current().GetEnv(variable);
  // Seven digits already exceed the ceiling, so longer text can be refused at once and the sum
  // cannot overflow.
  if (text.empty() || text.size() > 7) return defaultMegabytes;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return defaultMegabytes;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= kLargestMegabytes ? value : defaultMegabytes;
}

}  // namespace quillon::settings

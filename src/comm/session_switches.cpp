/*
 * Reads the session's switches from the command tail into the session state.
 */
#include "comm/session_switches.h"

#include "comm/session_state.h"

namespace quillon::comm {
namespace {

constexpr int kMaxCharDelay = 200;
constexpr int kFirstLogonScript = 3;
constexpr int kLastLogonScript = 9;

bool SwitchGiven(const std::string& commandTail, const std::string& name) {
  return commandTail.find(name) != std::string::npos;
}

}  // namespace

int SwitchNumber(const std::string& commandTail, const std::string& name, int low, int high) {
  size_t at = commandTail.find(name);
  // find takes the first occurrence of the name, anywhere in the tail.
  if (at == std::string::npos) return 0;
  bool anyDigit = false;
  long value = 0;
  for (size_t i = at + name.size(); i < commandTail.size(); ++i) {
    char c = commandTail[i];
    // Non-digits are skipped rather than ending the number, so every later digit counts: "/D12"
    // gives 12.
    if (c < '0' || c > '9') continue;
    anyDigit = true;
    value = value * 10 + (c - '0');
    // Returning as soon as the value passes high also keeps a long run of digits from overflowing.
    if (value > high) return 0;
  }
  // No digits, or a number below low, gives 0: "/LS2" gives 0.
  return anyDigit && value >= low ? static_cast<int>(value) : 0;
}

void ApplySessionSwitches(const std::string& commandTail) {
  session.ResetAtStartOnly = SwitchGiven(commandTail, "/MR");
  session.ShowAllLineFeeds = SwitchGiven(commandTail, "/LF");
  session.ModemCharDelay = static_cast<uint16_t>(SwitchNumber(commandTail, "/D", 0, kMaxCharDelay));
  session.LogonScript =
      static_cast<uint16_t>(SwitchNumber(commandTail, "/LS", kFirstLogonScript, kLastLogonScript));
}

}  // namespace quillon::comm

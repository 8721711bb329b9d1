/*
 * Normalises the DOS command tail and reads the switches from it by plain substring search.
 * MakeCommandTail upper-cases the text and turns '-' into '/', so "-mr" and "/MR" match alike.
 * ReadSwitches reads only state.CommandTail and must run after it has been set.
 */
#include "settings/switches.h"

#include <cctype>

#include "settings/program_state.h"

namespace quillon::settings {

namespace {

constexpr size_t kMaxCommandTail = 127;  // with its length byte, 128 bytes
constexpr size_t kMaxNumberDigits = 9;

bool BlankOrNul(char c) {
  return c == ' ' || c == '\0';
}

}  // namespace

std::string MakeCommandTail(const std::string& tail) {
  std::string result = tail.substr(0, kMaxCommandTail);
  for (char& c : result) {
    c = c == '-' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return result;
}

bool HasSwitch(const std::string& commandTail, const std::string& name) {
  return commandTail.find(name) != std::string::npos;
}

// Every digit after the name is collected, even digits past later switches: "/D5 /LS4" gives "54"
// for "/D". A result of 0 means missing, empty or out of range.
int SwitchNumber(const std::string& commandTail, const std::string& name, int low, int high) {
  size_t at = commandTail.find(name);
  if (at == std::string::npos) return 0;
  std::string rest = commandTail.substr(at + name.size());
  while (!rest.empty() && BlankOrNul(rest.back())) rest.pop_back();
  size_t first = 0;
  while (first < rest.size() && BlankOrNul(rest[first])) ++first;
  std::string digits;
  for (char c : rest.substr(first)) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  // Nine digits at most keep stoi within int range.
  if (digits.empty() || digits.size() > kMaxNumberDigits) return 0;
  int value = std::stoi(digits);
  return value >= low && value <= high ? value : 0;
}

void ReadSwitches() {
  const std::string& tail = state.CommandTail;
  Switches& s = state.Switch;
  s.KeepVideoMode = HasSwitch(tail, "/7");
  s.ModemResetAtStart = HasSwitch(tail, "/MR");
  s.ClearStatistics = HasSwitch(tail, "/X");
  s.ShowAllLineFeeds = HasSwitch(tail, "/LF");
  s.ModemCommandDelay = SwitchNumber(tail, "/D", 0, 200);
  s.LogonScript = SwitchNumber(tail, "/LS", 3, 9);
  s.WaitForKey = HasSwitch(tail, "/K");
  s.NoClock = HasSwitch(tail, "/NC");
  s.ShowClockStack = HasSwitch(tail, "/CC");
}

}  // namespace quillon::settings

/*
 * Runs a child program through the platform layer and turns DOS error codes into texts.
 * RunChildProgram uses either the COMSPEC interpreter with "/C command" or the command's first
 * word as the program. It cuts both parts to kMaxPart characters and passes HostArguments' reading
 * of the parameters to RunProgram. GetEnvironmentString finds the NAME= entry among the platform's
 * environment strings.
 */
#include "util/child_program.h"

#include <cctype>
#include <sstream>

#include "platform/platform.h"

namespace quillon::util {

namespace {

constexpr size_t kMaxPart = 127;

std::string Upper(std::string text) {
  // The cast to unsigned char keeps toupper defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::vector<std::string> HostArguments(const std::string& parameters) {
  size_t first = parameters.find_first_not_of(' ');
  // Only a "/C " after leading blanks, in either case, becomes "-c" with the rest kept whole. For
  // example, " /c dir *.txt" gives {"-c", "dir *.txt"}.
  if (first != std::string::npos && Upper(parameters.substr(first, 3)) == "/C ") {
    return {"-c", parameters.substr(first + 3)};
  }
  std::vector<std::string> words;
  std::istringstream split(parameters);
  // Other parameters are split at whitespace; blank parameters give no arguments.
  for (std::string word; split >> word;) words.push_back(word);
  return words;
}

int16_t RunChildProgram(const std::string& command, bool useShell) {
  if (command.empty()) useShell = true;
  std::string program;
  std::string parameters;
  if (useShell) {
    program = GetEnvironmentString("COMSPEC");
    if (!command.empty()) parameters = "/C " + command;
  } else {
    size_t blank = command.find(' ');
    program = command.substr(0, blank);
    // The parameters keep their leading blank, for example " A.TXT" for "EDIT A.TXT";
    // HostArguments drops it when splitting.
    if (blank != std::string::npos) parameters = command.substr(blank);
  }
  // The cut comes after "/C " is added, so at most 124 characters of a shell command survive.
  program = program.substr(0, kMaxPart);
  parameters = parameters.substr(0, kMaxPart);
  // The child gets all the memory it asks for from the host: there is no heap to give back.
  if (program.empty()) return 2;
  platform::Platform::ProgramResult result =
      platform::Current().RunProgram(program, HostArguments(parameters));
  return static_cast<int16_t>(result.DosError);
}

std::string GetEnvironmentString(const std::string& name) {
  if (name.empty()) return std::string();
  std::string prefix = Upper(name);
  // Only the name is upper-cased; entries must begin with NAME= exactly as written.
  if (prefix.back() != '=') prefix += '=';
  for (const std::string& entry : platform::Current().EnvironmentStrings()) {
    if (entry.starts_with(prefix)) return entry.substr(prefix.size());
  }
  return std::string();
}

std::string DosErrorText(int code) {
  switch (code) {
    case 0:
      return std::string();
    case 2:
      return "File not found";
    case 3:
      return "Path not found";
    case 5:
      return "Access denied";
    case 6:
      return "Invalid handle";
    case 8:
    // Codes 8, -1 and -4 share one text, -2 and -3 get the bare "DOS error", and any other
    // non-zero code gets its number appended.
    case -1:
    case -4:
      return "Insufficient memory";
    case 10:
      return "Invalid environment";
    case 11:
      return "Invalid format";
    case 18:
      return "No more files";
    case -2:
    case -3:
      return "DOS error";
    default:
      return "DOS error " + std::to_string(code);
  }
}

}  // namespace quillon::util

#include "script/script_file.h"

#include "editor/editor_file.h"
#include "platform/dos_files.h"
#include "script/script_state.h"
#include "script/script_syntax.h"
#include "settings/config_record.h"
#include "ui/text_utils.h"

namespace quillon::script {
namespace {

namespace dos = platform::dos;

constexpr const char* kTempName = "_TEMP_.$$$";
constexpr const char* kLineEnd = "\r\n";

const std::string& ScriptFileName() {
  return settings::Config.ScriptFile;
}

// The file's lines as they stand, however long; false when it cannot be read.
bool ReadLines(std::vector<std::string>& lines) {
  lines.clear();
  std::string bytes;
  if (dos::ReadWholeFile(ScriptFileName(), bytes) != dos::kOk) return false;
  size_t pos = 0;
  std::string line;
  while (editor::TakeLine(bytes, pos, line)) lines.push_back(line);
  return true;
}

// The temporary file in the directory of the script file.
std::string TempNameBeside(const std::string& target) {
  size_t end = target.find_last_of("\\/:");
  return (end == std::string::npos ? std::string() : target.substr(0, end + 1)) + kTempName;
}

// Writes the lines to the temporary file and puts it in the place of the script file.
bool WriteLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + kLineEnd;
  std::string temp = TempNameBeside(ScriptFileName());
  if (dos::WriteWholeFile(temp, bytes) != dos::kOk ||
      dos::ReplaceFile(temp, ScriptFileName()) != dos::kOk) {
    dos::DeleteFile(temp);
    return false;
  }
  return true;
}

// The lines without the sections of script `digit`. A section runs from its header through the
// next end line, so one without an end line takes the lines up to the next end line with it.
std::vector<std::string> WithoutScript(const std::vector<std::string>& lines, char digit) {
  std::vector<std::string> kept;
  bool copying = true;
  for (const std::string& line : lines) {
    std::string cut = line.substr(0, kMaxScriptLine);
    if (IsHeaderOf(cut, digit)) copying = false;
    if (copying) kept.push_back(line);
    if (FirstWordUpper(cut) == "ENDSCRIPT") copying = true;
  }
  return kept;
}

}  // namespace

std::shared_ptr<const ScriptLines> LoadScriptFile() {
  auto lines = std::make_shared<ScriptLines>();
  ReadLines(*lines);
  for (std::string& line : *lines) {
    if (line.size() > kMaxScriptLine) line.resize(kMaxScriptLine);
  }
  return lines;
}

void LoadScriptNames() {
  for (std::string& name : state.ScriptNames) name.clear();
  std::vector<std::string> lines;
  if (!ReadLines(lines)) return;
  for (const std::string& line : lines) {
    std::string rest = line.substr(0, kMaxScriptLine);
    if (ui::UpperCaseCopy(ui::NextWord(rest)) != "SCRIPT") continue;
    std::string number = ui::NextWord(rest);
    if (rest.empty()) rest = "untitled";
    int n = 0;
    if (ReadWhole(number, n) && n >= kFirstScript && n <= kLastScript) {
      state.ScriptNames[static_cast<size_t>(n)] = rest.substr(0, kScriptNameLength);
    }
  }
}

bool ReadScriptSection(char digit, std::vector<std::string>& section) {
  section.clear();
  std::vector<std::string> lines;
  if (!ReadLines(lines)) return false;
  auto line = lines.begin();
  while (line != lines.end() && !IsHeaderOf(line->substr(0, kMaxScriptLine), digit)) ++line;
  if (line == lines.end()) return false;
  section.push_back(*line);
  while (++line != lines.end()) {
    section.push_back(*line);
    if (FirstWordUpper(line->substr(0, kMaxScriptLine)) == "ENDSCRIPT") break;
  }
  return true;
}

bool DeleteScript(char digit) {
  std::vector<std::string> lines;
  return ReadLines(lines) && WriteLines(WithoutScript(lines, digit));
}

bool ReplaceScript(char digit, const std::vector<std::string>& section) {
  std::vector<std::string> lines;
  if (!ReadLines(lines)) return false;
  lines = WithoutScript(lines, digit);
  lines.insert(lines.end(), section.begin(), section.end());
  return WriteLines(lines);
}

bool AppendNewScript(char digit) {
  std::vector<std::string> lines;
  // A file that exists but cannot be read is never replaced by the new script alone.
  if (!ReadLines(lines) && dos::FileExists(ScriptFileName())) return false;
  lines.push_back(std::string("Script ") + digit);
  lines.push_back("");
  lines.push_back("EndScript");
  return WriteLines(lines);
}

}  // namespace quillon::script

#include "script/interpreter.h"

#include "comm/online_screen.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "script/script_state.h"
#include "script/script_syntax.h"
#include "script/statements.h"
#include "settings/program_state.h"
#include "ui/colours.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/screen.h"
#include "ui/text_utils.h"

namespace quillon::script {
namespace {

constexpr int kGiveUp = 2;

// The line after the first header of script `digit`.
size_t LineAfterHeader(const ScriptLines& lines, char digit) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsHeaderOf(lines[i], digit)) return i + 1 < lines.size() ? i + 1 : kNoLine;
  }
  return kNoLine;
}

bool HasHeader(const ScriptLines& lines, char digit) {
  for (const std::string& line : lines) {
    if (IsHeaderOf(line, digit)) return true;
  }
  return false;
}

// Takes the line at the program counter and moves the counter on.
const std::string& TakeLine(Level& level) {
  const std::string& line = (*level.lines)[level.counter];
  ++level.counter;
  if (level.counter >= level.lines->size()) level.counter = kNoLine;
  return line;
}

void SelectColour(int entry) {
  ui::screen.TextColour = ui::Colour(entry);
}

void EndRow() {
  SelectColour(ui::kTextColour);
  ui::WriteText("\r\n");
}

bool Echoed(const std::string& word) {
  return state.EchoScript && word != "ECHO" && word != "NOTE" && word != "SCRIPT";
}

// Esc (also with the keyboard locked) or the program's exit ends a script between two lines,
// so that a loop that never waits can still be left.
void CheckForEsc() {
  if (ui::state.ExitRequested || comm::TakeWaitingEsc()) comm::session.Aborted = true;
}

// Runs the lines of a level until it ends.
void RunLines(Level& level) {
  while (level.counter != kNoLine && !comm::session.Aborted && !state.ScriptStopped) {
    CheckForEsc();
    if (comm::session.Aborted) break;
    level.written = TakeLine(level);
    level.text = Substitute(level.written, state.ScriptVariables);
    level.word = ui::UpperCaseCopy(ui::NextWord(level.text));
    if (Echoed(level.word)) {
      StartRow();
      WriteEchoLine(level.written);
    }
    if (level.word.empty() || level.word[0] == ';' || level.word[0] == ':') continue;
    RunStatement(level);
  }
}

}  // namespace

void StartRow() {
  if (ui::CursorColumn() != 1) EndRow();
}

void WriteEchoLine(const std::string& text) {
  SelectColour(ui::kScriptEchoColour);
  ui::WriteText(text);
  EndRow();
}

void ReportScriptError(Level& level, const std::string& name, const std::string& message) {
  StartRow();
  WriteEchoLine("Script " + name + " error:");
  WriteEchoLine("  " + level.written);
  WriteEchoLine("  " + message);
  level.counter = kNoLine;
  state.ScriptStopped = true;
}

bool FindLabel(Level& level) {
  std::string label = ":" + ui::UpperCaseCopy(ui::NextWord(level.text));
  level.counter = level.first;
  while (level.counter != kNoLine) {
    std::string word = FirstWordUpper(TakeLine(level));
    // A label on the last line is never found: nothing would follow it.
    if (word == label && level.counter != kNoLine) return true;
    if (word == label || word == "SCRIPT") break;
  }
  ReportScriptError(level, level.word, "Cannot find label");
  return false;
}

void SkipBranch(Level& level) {
  int depth = 0;
  while (level.counter != kNoLine) {
    std::string word = FirstWordUpper(TakeLine(level));
    if (word == "IF") ++depth;
    if (word == "ENDIF") --depth;
    if (depth < 0 || (depth == 0 && word == "ELSE")) return;
  }
}

void RunScript(const std::shared_ptr<const ScriptLines>& lines, char digit, size_t start) {
  if (state.ScriptStopped) return;
  comm::BeginOnlineScreen();
  if (state.Depth >= kMaxLevels && state.CurrentLevel != nullptr) {
    ReportScriptError(*state.CurrentLevel, state.CurrentLevel->word, "Scripts nested too deeply");
    comm::EndOnlineScreen();
    return;
  }
  Level level;
  level.lines = lines;
  level.number = digit;
  level.first = start != kNoLine ? start : LineAfterHeader(*lines, digit);
  level.counter = level.first;
  Level* caller = state.CurrentLevel;
  state.CurrentLevel = &level;
  ++state.Depth;
  ui::ShowStatus(std::string("User script ") + digit);
  RunLines(level);
  ui::ShowStatus("");
  --state.Depth;
  state.CurrentLevel = caller;
  comm::EndOnlineScreen();
}

bool RunUserScript(char digit) {
  std::shared_ptr<const ScriptLines> lines = LoadScriptFile();
  if (lines->empty()) return false;
  // A log-on script run by a LOG statement nests inside the script that ran it: the keyboard
  // lock of that script is its own again afterwards.
  bool lockedBefore = comm::session.KeyboardLocked;
  comm::session.Aborted = false;
  for (std::string& variable : state.ScriptVariables) variable.clear();
  state.EchoScript = true;
  state.ScriptSuccess = true;
  settings::state.CurrentGuildHouse = 0;
  state.ScriptStopped = false;
  RunScript(lines, digit, kNoLine);
  comm::session.AutoContinue = true;
  comm::session.KeyboardLocked = lockedBefore;
  if (comm::session.Aborted) settings::state.NavigationCode = settings::kToTerminalMode;
  return HasHeader(*lines, digit);
}

int RunLogonScript() {
  int guildHouse = settings::state.CurrentGuildHouse;
  bool found = RunUserScript(static_cast<char>('0' + settings::state.Switch.LogonScript));
  settings::state.CurrentGuildHouse = guildHouse;
  // Running it again would stop at the same place.
  if (!found || state.ScriptStopped) return kGiveUp;
  return state.ScriptResult;
}

}  // namespace quillon::script

/*
 * Finds a script statement by its word and runs it: RunStatement looks in this file's table of
 * flow and variable statements, then in the session and local tables, and hands the level to the
 * first match. The flow statements move the level's counter, run other scripts with the online
 * screen ended around them, or set the success, result and string variables of the shared script
 * state.
 */
#include "script/statements.h"

#include "comm/online_screen.h"
#include "script/arguments.h"
#include "script/conditions.h"
#include "script/script_state.h"
#include "script/script_syntax.h"

namespace quillon::script {
namespace {

// SCRIPT, ENDSCRIPT and RETURN all end up here, so the three act alike.
void EndLevel(Level& level) {
  level.counter = kNoLine;
}

void Goto(Level& level) {
  FindLabel(level);
}

void Call(Level& level) {
  // The counter already points past the CALL line; it is saved so this level resumes there after
  // the nested run, and the label's position is used only as that run's start.
  size_t after = level.counter;
  if (!FindLabel(level)) return;
  size_t start = level.counter;
  level.counter = after;
  comm::EndOnlineScreen();
  RunScript(level.lines, level.number, start);
  comm::BeginOnlineScreen();
}

void Perform(Level& level) {
  std::string word = Word(level);
  if (word.size() != 1 || word[0] < '1' || word[0] > '9') {
    ReportScriptError(level, "PERFORM", "Invalid script number");
    return;
  }
  // The online screen is ended for the nested run and begun again after it, as Call also does.
  comm::EndOnlineScreen();
  if (word[0] == '1') {
    if (passHooks.RunAutomaticPassOne) passHooks.RunAutomaticPassOne();
  } else if (word[0] == '2') {
    if (passHooks.RunAutomaticPassTwo) passHooks.RunAutomaticPassTwo();
  } else {
    // Scripts 3 to 9 go to RunScript with the digit character itself as the number and kNoLine as
    // the start.
    RunScript(level.lines, word[0], kNoLine);
  }
  comm::BeginOnlineScreen();
}

void If(Level& level) {
  if (!ConditionHolds(level)) SkipBranch(level);
}

void Else(Level& level) {
  SkipBranch(level);
}

// Does nothing, but its table entry keeps ENDIF from being reported as an unknown command.
void Endif(Level&) {}

void Echo(Level& level) {
  OnOff(level, state.EchoScript);
}

void Success(Level& level) {
  std::string word = KeyWord(level);
  if (word != "TRUE" && word != "FALSE") {
    ReportScriptError(level, "SUCCESS", "TRUE or FALSE required");
    return;
  }
  // Only the exact key words change the flag; any other word leaves it as it was.
  state.ScriptSuccess = word == "TRUE";
}

void Result(Level& level) {
  // The number is narrowed to 16 bits, so 70000 becomes 4464.
  state.ScriptResult = static_cast<int16_t>(NumberArgument(Word(level)));
}

void SetString(Level& level) {
  size_t index = 0;
  // The text argument is read only when a valid variable number was found.
  if (VariableNumber(level, index)) state.ScriptVariables[index] = Text(level);
}

constexpr StatementEntry kFlowStatements[] = {
    {"SCRIPT", EndLevel},     {"ENDSCRIPT", EndLevel}, {"RETURN", EndLevel}, {"GOTO", Goto},
    {"CALL", Call},           {"PERFORM", Perform},    {"IF", If},           {"ELSE", Else},
    {"ENDIF", Endif},         {"ECHO", Echo},          {"SUCCESS", Success}, {"RESULT", Result},
    {"SETSTRING", SetString},
};

Statement Find(std::span<const StatementEntry> table, const std::string& word) {
  for (const StatementEntry& entry : table) {
    if (word == entry.name) return entry.run;
  }
  return nullptr;
}

}  // namespace

// The tables are searched in the order flow, session, local, so a word that appears in more than
// one runs the statement from the first table.
void RunStatement(Level& level) {
  Statement run = Find(kFlowStatements, level.word);
  if (run == nullptr) run = Find(SessionStatements(), level.word);
  if (run == nullptr) run = Find(LocalStatements(), level.word);
  if (run == nullptr) {
    ReportScriptError(level, level.word, "Unknown command");
    return;
  }
  run(level);
}

}  // namespace quillon::script

// The script interpreter: runs a user script of the script file line by line in the on-line
// window, with CALL and PERFORM nesting levels, and reports script errors there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "script/script_file.h"

namespace quillon::script {

// The program counter of a level that has ended, or of no line.
inline constexpr size_t kNoLine = SIZE_MAX;
// How deep CALL, PERFORM and log-on scripts may nest: deeper is a script error, so that a
// script calling itself without end stops instead of filling the stack.
inline constexpr int kMaxLevels = 16;

// One running level: a script started from the menu, a PERFORM or a CALL.
struct Level {
  std::shared_ptr<const ScriptLines> lines;
  char number = '0';         // the script's digit, "3" to "9"
  size_t first = kNoLine;    // where label searches start: the called label's next line, or
                             // the line after the script's header
  size_t counter = kNoLine;  // the next line to run; kNoLine ends the level
  std::string written;       // the line being run, as written
  std::string text;          // the same line after substitution; its arguments are taken off
  std::string word;          // the statement word, upper-cased
};

// Loads the script file and runs script `digit` ("3" to "9") with fresh variables, then
// releases the file. True when the file has the script; false when it has no script file, an
// empty one, or no header for the digit. The program frame's headless run calls this too.
bool RunUserScript(char digit);
// The log-on hook of the session engine: runs the "/LS" script and gives its RESULT, or 2
// (give up) when the script does not exist or a script error stopped it. CurrentGuildHouse is
// as it was.
int RunLogonScript();
// Runs one level of script `digit` from the line after its header, or from `start`.
void RunScript(const std::shared_ptr<const ScriptLines>& lines, char digit, size_t start);

// Reports a script error under the name in the on-line window and stops every level.
void ReportScriptError(Level& level, const std::string& name, const std::string& message);
// Writes the text in the script echo colour and ends the row.
void WriteEchoLine(const std::string& text);
// Ends the row unless the cursor is at its start.
void StartRow();

// Jumps to the label named by the next word of the level's text; false (with the error
// reported under the statement) when the level has no such label.
bool FindLabel(Level& level);
// Skips lines up to the ELSE or ENDIF that ends the branch.
void SkipBranch(Level& level);

}  // namespace quillon::script

// The script file (the configuration's ScriptFile): its lines for a run, the names of its
// scripts, and the changes the Script menu makes. Every change rewrites the file through a
// temporary file beside it, which replaces the file only once it is written whole, so that a
// full disk or a failed write never loses the scripts.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quillon::script {

using ScriptLines = std::vector<std::string>;

// The file's lines, each cut to the longest line a script may have; none when the file cannot
// be read. A running script keeps the lines it runs for as long as it runs.
std::shared_ptr<const ScriptLines> LoadScriptFile();
// Fills ScriptNames from the headers of the file; all empty when it cannot be read.
void LoadScriptNames();

// The lines of the first section of script `digit`: its header, its body and its end line (or
// the lines to the end of the file when it has none). False when the file cannot be read or
// has no such header.
bool ReadScriptSection(char digit, std::vector<std::string>& section);
// Removes every section of script `digit`, from its header through the next end line.
bool DeleteScript(char digit);
// Removes every section of script `digit` and appends the lines in its place at the end.
bool ReplaceScript(char digit, const std::vector<std::string>& lines);
// Appends a new, empty script: "Script " and the digit, an empty line and "EndScript". The file
// is created when it does not exist.
bool AppendNewScript(char digit);

}  // namespace quillon::script
